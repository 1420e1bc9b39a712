#pragma once

#include "platform/runtime/Currency.h"
#include "vouchers/PasosGrabacion.h"
#include "vouchers/clsComprobantesItems.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
class Connection;
}

// The voucher the generation run builds in memory: header values and a list of lines, turned into
// stored vouchers by SaveComprobante. It reads options and master data, never a stored voucher,
// except in the writer. Members marked "kept" survive Clear.
class clsComprobantes {
public:
    clsComprobantes();

    // Set by the writer when the user cancels at the no-stock question of the dispatches. Kept.
    bool m_blnCancelarSinStock = false;

    // The header values; each goes to the header column of the same (or the noted) name.
    QString Siguiente;  // kept
    std::int32_t Tipo = 1;
    QDateTime FechaIva;            // kept
    bool LetraAutomatica = false;  // kept; setLetra then takes the letter from the customer
    std::int16_t Boca = 0;
    std::int32_t Numero = 1;  // the writer leaves here the last number of the series
    QDateTime Fecha;
    QDateTime Vencimiento;
    std::int16_t NroCaja = 0;  // kept
    QString Observaciones;     // Obs
    std::int32_t Moneda = 1;
    std::int32_t IdCliente = 0;
    std::int32_t IdVendedor = 0;
    QString CalculaIVA;                 // kept; "N" turns the VAT of the lines off
    std::int32_t IdListaDePrecios = 0;  // IdLista
    std::int32_t IdFinanciacion = 0;
    std::int32_t CondicionVenta = 0;       // condicion
    std::int32_t TipoIVA = 0;              // IVA_Tipo
    platform::Currency ImpuestosInternos;  // kept, and the three below
    platform::Currency PercepcionIIBB;
    platform::Currency PercepcionIVA;
    platform::Currency ConceptosNoGrav;
    QString RecargoGeneral;    // chained percentages such as 10+5
    QString DescuentoGeneral;  // chained percentages; DescuentoTotal
    bool ActualizarPrecioUltCompra = false;
    bool Electronica = false;  // kept

    // Members without a property: the writer's.
    std::int32_t NroInterno = 0;  // 0: not stored yet
    platform::Currency InteresMonto;
    platform::Currency InteresPorcentaje;
    platform::Currency DescuentoPorc;
    platform::Currency DescuentoMonto;
    bool MultiProposito = false;  // kept; read once at creation

    // The VAT rate of the financing interest: the company's option, read when first asked after
    // Clear (a save asks only for a voucher with interest). An option that is no number is an error.
    platform::Currency PorcentajeInteresIVA();
    const QString &Letra() const { return m_Letra; }
    // With LetraAutomatica the letter comes from the customer's VAT category; the given one is
    // then not used. Failures of the look-up reach the caller and leave the letter.
    void setLetra(const QString &vData);
    bool AfectaStock() const { return m_AfectaStock == QLatin1String("S"); }
    void setAfectaStock(bool vData) { m_AfectaStock = vData ? QStringLiteral("S") : QStringLiteral("N"); }
    bool Anulada() const { return m_Anulada == QLatin1String("S"); }
    void setAnulada(bool vData) { m_Anulada = vData ? QStringLiteral("S") : QStringLiteral("N"); }
    // As the header stores them.
    const QString &AfectaStockTexto() const { return m_AfectaStock; }
    const QString &AnuladaTexto() const { return m_Anulada; }

    // Back to a new voucher: the values above without "kept", one empty line slot.
    void Clear();

    // The line in slot Index, or nullptr for an empty slot or an index outside the list. Slots are
    // numbered by 32 bits: a generation run fills one voucher with a whole group, tens of thousands
    // of lines that the writer then cuts into vouchers.
    clsComprobantesItems *items(std::int32_t Index) const;
    // Puts the line into slot Index, growing the list with empty slots as needed.
    void setItems(std::int32_t Index, std::shared_ptr<clsComprobantesItems> vData);
    // Adds a line for the product and answers its slot; -1 on failure.
    std::int32_t AddItem(std::int32_t IdProducto, std::int32_t IdCombinacion);
    // 0 for a list with only its empty first slot, else the number of slots.
    std::int32_t Count() const;
    // The last index of the line list (0 for a new list).
    int UltimoIndice() const { return int(m_items.size()) - 1; }

    // The automatic letter for the customer by the rule of this member (which differs from
    // setLetra for categories 5 and the unlisted ones); it becomes Letra.
    QString obtenerLetraAutomatica(std::int32_t m_lngIdCliente);
    // The seller of a stored voucher; -1 when the row or its seller is missing.
    std::int32_t ObtenerVendedor(const QString &Tabla, std::int32_t NroInterno);

    // The highest number stored in the series of the type (its table, letter and point of sale by
    // type); 0 for an empty series, 1 when the look-up fails. Company and branch: a positive value
    // as it is, -99 compares with 0, anything else the current one.
    std::int32_t ObtenerUltimoNumeroReal(std::int16_t Tipo, std::int16_t Boca, const QString &Letra,
                                         std::int32_t Empresa, std::int32_t Sucursal);
    // The highest number from the voucher table or, under multi-purpose numbering, the counters.
    std::int32_t ObtenerUltimoNumero(std::int16_t Tipo, std::int16_t Boca, const QString &Letra,
                                     std::int32_t Empresa, std::int32_t Sucursal);
    // Whether the current company and branch store that voucher, leaving out the row IdExluido.
    bool ComprobanteExists(std::int16_t Tipo, std::int32_t Numero, std::int16_t Boca, const QString &Letra,
                           std::int32_t IdExluido);

    // Writes the voucher as one or more stored vouchers, one transaction each, and answers the
    // NroInterno of the last one; -1 after a rollback exit, 0 when nothing was written. An error
    // that ends the call rolls the open output voucher back before it reaches the caller.
    std::int32_t SaveComprobante(platform::db::Connection &db2, ArgumentosGrabacion &argumentos);

    // Copies each dispatch grid row's description to the lines of the stored voucher NroInterno of
    // its product and dispatch; failures are passed over. Nothing in the program calls it.
    void ActualizarDescripcionDespachos(std::int32_t NroInterno);

    // Writes a stored voucher again, header and lines, under a new type (0 keeps the source's),
    // letter, point of sale and number, in the current company and branch; every other column is the
    // source's (currency and quote included: Moneda and MonedaCotizacion change nothing). With
    // AgregarIVAEnPrecio each line's PRECIO and Importe get their VAT rate added; the header's
    // amounts stay as they are. Uses nothing of this object. The copy is one unit on
    // ConexionPrincipal: a new NroInterno is taken again only when another copy took it meanwhile (a
    // few times), any other failure leaves nothing. Answers the copy's NroInterno; 0 for receipts and
    // payments (8, 9), a missing source or a failure. ComprobantesGenerados receives the copy's text
    // ("N/C X 9999-00000124").
    std::int32_t CopiarComprobante(std::int32_t IdComprobante, std::int32_t Tipo, const QString &NewLetra,
                                   std::int16_t NewBoca, std::int32_t NewNumero, std::int32_t NewTipo,
                                   const QString &NewAfectaStock, std::int16_t Moneda,
                                   platform::Currency MonedaCotizacion, bool AgregarIVAEnPrecio,
                                   bool MostrarNroCompGenerado, QString &ComprobantesGenerados);

    // The writer's steps that other parts of the system provide.
    PasosGrabacion Pasos;

private:
    QString m_Letra = QStringLiteral("X");
    QString m_AfectaStock = QStringLiteral("S");
    QString m_Anulada = QStringLiteral("N");
    std::vector<std::shared_ptr<clsComprobantesItems>> m_items;
    std::optional<platform::Currency> m_PorcentajeInteresIVA;
};
