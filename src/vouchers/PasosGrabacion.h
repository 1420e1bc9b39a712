#pragma once

#include "platform/runtime/Currency.h"
#include "vouchers/LecturaComprobante.h"
#include "vouchers/TotalesComprobante.h"

#include <QString>
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform::db {
class Connection;
class Field;
class Recordset;
}  // namespace platform::db
class clsComprobantes;
class clsComprobantesItems;

// The writer's arguments. IDVend and VariableMostrarGenerados are also answers; idSuc -1 is
// replaced by the current branch for the rest of the call.
struct ArgumentosGrabacion {
    bool blnPresupuesto = false;  // Presupuestos and Presupuestos_Articulos instead of Facturas
    std::int16_t idSuc = -1;      // branch written to Sucursal; also a company code (another company)
    QString strAnterior;          // stored in ANTERIOR as given
    QString strAnteriorUltima;    // when not empty, stored in ANTERIOR of the last output voucher instead
    std::int16_t IDVend = -1;     // 1 or more: the seller to map; receives the mapped seller
    bool blnEliminaItems = false;
    std::int32_t ItemsporComprobante = -1;  // lines per output voucher; -1 no limit
    bool MostrarGenerados = false;
    QString VariableMostrarGenerados;
    std::int32_t idEstado = 0;
    std::int32_t NroCaja = -1;  // -1: none
    QString DomicilioEntrega;
    QString TablaIgualarNumero;  // a table of the per-user temporary database, or empty
    QString MostrarGeneradosTexto;
    // The run's list of generated vouchers: every committed output voucher is appended.
    std::vector<std::int32_t> *NroInternosGenerados = nullptr;
};

// What the preparation of an output voucher works out for the steps after it.
struct PreparacionSalida {
    bool IvaIncluido = false;  // the price list includes VAT
    std::int32_t EmpresaBusqueda = 0;
    QString NumeroCliente;
    QString NombreCliente;
    bool CalculaIVA = true;  // the VAT switch of the lines
    platform::Currency TotalLineas;
    platform::Currency AlicuotaPromedio;
    platform::Currency MontoIVA;
    platform::Currency Neto;
    platform::Currency OtrosImpuestos;
    platform::Currency RecargoPorc;
    platform::Currency RecargoMonto;
    platform::Currency RecargoTotal;
    platform::Currency Total;
    platform::Currency MontoRNI;
    // The quote of the voucher's currency when its header was filled: the header, its cash
    // movement and its current-account rows carry the same one.
    platform::Currency Cotizacion;
    // A seller's commission as its look-up in the current company would give it (empty text
    // without a row there), when the header's seller look-up of this voucher already read it.
    std::optional<std::pair<std::int32_t, QString>> ComisionLeida;
};

// One output voucher as the steps see it.
struct ContextoGrabacion {
    ContextoGrabacion(clsComprobantes &c, platform::db::Connection &db, ArgumentosGrabacion &a)
        : comprobante(c), db2(db), argumentos(a) {}
    clsComprobantes &comprobante;
    platform::db::Connection &db2;
    ArgumentosGrabacion &argumentos;
    QString tabla;   // "Facturas" or "Presupuestos"
    int salida = 0;  // 1 to salidas
    int salidas = 0;
    int primerIndice = 0;         // first and last index of the voucher's lines in the line list;
    int ultimoIndice = -1;        // ultimoIndice < primerIndice: no line
    bool nuevo = false;           // the call started a new voucher (never cleared during the call)
    std::int32_t NroInterno = 0;  // row id of the output voucher's header
    std::int32_t Empresa = 0;     // the header's company and branch (another company's, too)
    std::int32_t Sucursal = 0;
    std::int32_t numeroLeido = 0;  // the number stored in the header
    // The VAT rate of the current line; carried from one output voucher to the next.
    platform::Currency alicuotaLinea;
    PreparacionSalida preparacion;
    // State that a step keeps for the whole call (a dispatch object, a grid counter), by name.
    std::map<QString, std::any> estado;

    // What the output voucher wrote, so that its totals need not read it back. Cleared for each
    // output voucher by the writer.
    // The header's row id was just given by the server's counter, which never gives one twice: no
    // cash or current-account row names it yet.
    bool claveDelServidor = false;
    // The lines as stored, when the line step wrote them all.
    std::optional<std::vector<vouchers::LecturaComprobante::Linea>> lineasEscritas;
    // How many "DC" movements the current-account step wrote, when it wrote them.
    std::optional<int> movimientosDC;
    // The header and lines as written, given to the totals step.
    std::shared_ptr<vouchers::LecturaComprobante> escrito;
    // The automatic cash movement of a cash sale, when the writer writes it after the totals, with
    // the final total.
    struct CajaPendiente {
        QString concepto;
        bool ingreso = true;
    };
    bool cajaAlFinal = false;
    std::optional<CajaPendiente> cajaPendiente;
    // The cash movement went in before the totals (effects outside the voucher's transaction): the
    // totals bring it to the final total even under a fresh server key.
    bool cajaEscrita = false;
    // The total the totals step wrote into the header.
    std::optional<platform::Currency> totalFinal;
    // The header recordset's fields that LecturaComprobante reads, in the order of its columns,
    // found once for the foreseen totals and the header as written. The writer empties it whenever
    // it opens the header recordset again.
    std::vector<platform::db::Field *> camposLectura;
    // The totals the header row went in with, and the values those columns had before them.
    struct TotalesPrevistos {
        vouchers::TotalesCabecera valores;
        std::optional<vouchers::LecturaComprobante> entradas;
        std::vector<std::pair<QString, QVariant>> anteriores;
        std::optional<clsRetencionesPercepcionesIIBB::CalculoPercepcion> percepcion;
    };
    std::optional<TotalesPrevistos> previstos;
};

// How a step lets the output voucher go on.
enum class SalidaPaso {
    Seguir,
    // The rollback exit: the output voucher is rolled back, the call answers -1.
    Deshacer,
    // The no-stock cancel: the output voucher is rolled back, the call answers its NroInterno with
    // m_blnCancelarSinStock set.
    Detener,
};

// A line as it was written, for the hooks that follow each line.
struct LineaGrabada {
    std::int32_t IdProducto = 0;
    std::int32_t IdCombinacion = 0;
    QString Detalle;
    platform::Currency Cantidad;
    platform::Currency PRECIO;
    platform::Currency Importe;
    const clsComprobantesItems *item = nullptr;  // the object's line, on the array path
    bool desdeGrilla = false;  // written by the dispatch path, whose hooks pass their failures over
};

// The five sums of an electronic voucher, read from its stored rows.
struct SumasElectronicas {
    platform::Currency Gravado;
    platform::Currency Exento;
    platform::Currency NoGravado;
    platform::Currency IVA;
    platform::Currency Tributos;
};

// The writer's steps that live outside its frame, in the order they run; an empty slot does
// nothing. To plug a step in, assign its function in pasosDelSistema() (PasosDelSistema.cpp);
// tests may replace a slot of one object's table (clsComprobantes::Pasos). A step throws
// platform::VbError to end the call with the error (the output voucher is rolled back first), or
// answers SalidaPaso to take an exit. Per-call state goes into ContextoGrabacion::estado, set up
// by AlComenzar.
struct PasosGrabacion {
    using Paso = std::function<SalidaPaso(ContextoGrabacion &)>;
    // Set-up, once per call before the first output voucher (the dispatch object, its grid).
    std::function<void(ContextoGrabacion &)> AlComenzar;
    // Per output voucher, inside its transaction, after the header row and the cash movement:
    Paso BorrarLineas;     // stored lines of the NroInterno, when blnEliminaItems
    Paso Lineas;           // line range, dispatch allocation, the lines themselves
    Paso CuentaCorriente;  // current-account movement or instalments, and the error gate
    Paso Despachos;        // dispatch exit or entry
    // Called by the line step after each line it writes (prices, supplier, assembled products).
    std::function<void(ContextoGrabacion &, const LineaGrabada &)> GanchosDeLinea;
    // Called by the line step after the last line of the output voucher, for what the hooks left
    // to write once per voucher.
    std::function<void(ContextoGrabacion &)> TrasLasLineas;
    // After the steps above, before the commit (after it when the writer's connection is not
    // ConexionPrincipal): the sums of an electronic voucher, and the totals with the tax split.
    std::function<SumasElectronicas(ContextoGrabacion &)> ImportesElectronicos;
    std::function<void(ContextoGrabacion &)> Totales;
    // Before the header row goes in, with its columns set: the totals it will get, when they can be
    // worked out from what the call holds (ContextoGrabacion::previstos), so that it goes in once.
    std::function<void(ContextoGrabacion &, platform::db::Recordset &)> TotalesPrevistos;
};

// The table with every step the system has.
PasosGrabacion pasosDelSistema();
