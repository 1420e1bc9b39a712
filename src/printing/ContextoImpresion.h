#pragma once

#include "platform/runtime/Currency.h"
#include "printing/DisenoComprobante.h"
#include "printing/ImportesImpresos.h"
#include "printing/clsNum2Let.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class clsImpresion;
namespace platform::db {
class Recordset;
}
namespace platform::printer {
class Impresora;
}

// What the voucher printer window hands its print run: its mode, its properties and the values
// of its controls.
struct ParametrosImpresion {
    bool automatico = false;  // frmImprimirfacturas.Tramelo
    QString impresora;        // the chosen entry of the printer list
    QString letra;            // the letter box
    std::int32_t nroInterno = 0;
    bool electronica = false;
    QString sucursal, desdeNumero, hastaNumero;
    std::int32_t idEstadoFiltro = 0;  // vouchers of this state only; below 1 any state
    std::int32_t idEstadoLuego = 0;   // the state given after printing; 0 none
    QString cantidadCopias;
    // The dates frame, shown with the payment-network module only.
    bool fechasVisibles = false;
    bool imprimirFechas = false;  // chkImprimirFechas ticked, whether shown or not
    bool imprimirFechasOriginales = false;
    QString fechaEmision, fechaVencimiento, fechaSegundoVencimiento, porcentajeSegundo;
    // " Empresa = n  AND Sucursal = m ", built when the window loaded.
    QString filtroEmpresaSucursal;
    // The window's customers, carriers and product categories, for the field groups; may be null.
    platform::db::Recordset *clientes = nullptr;
    platform::db::Recordset *transportistas = nullptr;
    platform::db::Recordset *rubros = nullptr;
};

// What the field groups of one voucher read and fill: the voucher, the layout, the printer and
// the values the print run sets once per run, per voucher and per copy on the sheet.
struct ContextoImpresion {
    ContextoImpresion(const ParametrosImpresion &p, clsImpresion &m, platform::printer::Impresora &i,
                      platform::db::Recordset &c)
        : parametros(p), motor(m), impresora(i), comprobante(c) {}

    const ParametrosImpresion &parametros;
    clsImpresion &motor;
    platform::printer::Impresora &impresora;
    platform::db::Recordset &comprobante;  // the voucher's row of Facturas

    int nroDiseno = 0;
    double altoHoja = 0, anchoHoja = 0;  // twips: the layout's, else the printer's
    std::int32_t margenTop = 0, margenLeft = 0;
    std::int32_t espacioEntreLineas = DisenoComprobante::kEspacioEntreLineas;
    bool imprimeMultiplesDescuentos = false;
    bool imprimeSoloDescripcion = false;
    int copiasPorHoja = 1;
    int repeticionesImpresion = 1;

    // Per voucher.
    std::int32_t nroInterno = 0;
    QString cae, caeVencimiento;
    // Whether the voucher prints as an electronic one (frmImprimirfacturas.Electronica for it).
    bool electronica = false;
    // The VAT rate of the voucher's lines when they carry one; empty when they carry none or several.
    QString alicuotaLineas;
    // The amounts the voucher prints; unread when reading them failed, and then it is not marked
    // printed.
    std::optional<ImportesImpresos> importes;
    // Lines of the voucher that did not fit in the layout's body.
    int lineasOmitidas = 0;
    clsNum2Let palabras;

    // Per copy on the sheet, from 1.
    int copiaActual = 1;
    QString fechaEmision, fechaVencimiento;
    QString sBonif_AMostrar;  // the voucher's discount text
    TablaIVA tablaIVA{};
    // The voucher's customer row, while the customer block found it; the carrier keys read it.
    std::shared_ptr<platform::db::Recordset> cliente;
    bool clienteEncontrado = false;
    // The item sums and the totals worked out from them.
    platform::Currency subtotalItems, ivaItems, ivaNoInscriptoItems;
    platform::Currency totalPercepciones, subtotalAjustado, totalComprobante, importeSegundoVencimiento;
    double cBonif_Real = 0, dblrecargo = 0;  // discount and surcharge percentages of the breakdown
};
