/*
 * Fills the header row of a voucher being saved, reads values back from it and writes the cash
 * movement that goes with a cash voucher. The steps share a ContextoGrabacion: Columnas leaves
 * there the exchange rate that the cash movement later uses, so it has to run before the movement
 * is written. Caja either writes the movement at once or leaves it pending in the context, and
 * CajaAlFinal writes the pending one when the final total may differ. The cash steps answer with a
 * SalidaPaso that tells the caller to go on or to undo the voucher.
 */
#include "accounts/clsCaja.h"
#include "common/ConsultasComunes.h"
#include "common/basVornCommonCodigos.h"
#include "common/basVornCommonCotizacion.h"
#include "common/basVornCommonTablas.h"
#include "data/CamposFijos.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Field.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "vouchers/PasosPropios.h"
#include "vouchers/clsComprobantes.h"

#include <QStringBuilder>

using platform::Currency;

namespace {

constexpr int EstiloExclamacion = 48;
constexpr int ModuloVencimientosUnicos = 16;

// The seller's commission: 0 when the look-up gives an empty text. The seller look-up of the
// preparation may have read it already.
Currency comisionVendedor(const ContextoGrabacion &ctx, std::int32_t idVendedor) {
    // The commission already read counts only when it belongs to this same seller; for another id
    // the table is asked.
    const auto &leida = ctx.preparacion.ComisionLeida;
    const QString comision =
        leida && leida->first == idVendedor
            ? leida->second
            : basVornCommon::ObtenerValorCampo(QStringLiteral("Vendedores"), QStringLiteral("IdVendedor"),
                                               QString::number(idVendedor), QStringLiteral("Comision"), -1,
                                               mMainTramvale::SinCondicion, QString(), QStringLiteral("0"));
    if (comision.isEmpty()) return Currency();
    return platform::CCur(basFuncionesCompartidas::NumericDefault(comision, 0));
}

// Which side of the cash book a cash voucher of the type moves; none for other types.
enum class LadoCaja { Ingreso, Egreso, Ninguno };
// The side decides where nuevoMovimiento puts the total: type 1 with a total of 500 gives 500 in
// and 0 out, type 3 gives 0 in and 500 out. A type added here starts to produce cash movements in
// Caja whenever its CondicionVenta is 0.
LadoCaja ladoCaja(std::int32_t tipo) {
    switch (tipo) {
        case 1:
        case 2:
        case 6:
            return LadoCaja::Ingreso;
        case 0:
        case 3:
        case 7:
            return LadoCaja::Egreso;
        default:
            return LadoCaja::Ninguno;
    }
}

// The header columns the writer sets, in the order of their names below.
enum class Col : std::size_t {
    // Each enumerator's position is the index of its name in kColumnasCabecera, so a new column
    // has to be inserted at the same place in both lists, before Cuenta.
    Fecha,
    Obs,
    FechaIva,
    Moneda,
    MonedaCotizacion,
    Alta,
    IdCliente,
    IdVendedor,
    IdLista,
    IdFinanciacion,
    condicion,
    IVA_Tipo,
    VendedorComision,
    NombreCondVenta,
    AfectaStock,
    Anulada,
    YaSeImprimio,
    NroCaja,
    FechaMOD,
    UserMOD,
    FechaALTA,
    UserALTA,
    idEstado,
    ImpuestosInternos,
    PercepcionIIBB,
    PercepcionIVA,
    ConceptosNoGrav,
    InteresIVA,
    InteresMonto,
    InteresPorcentaje,
    DescuentoTotal,
    DescuentoPorc,
    DescuentoMonto,
    MontoComprobante,
    RecargoPorc,
    RecargoTotal,
    RecargoMonto,
    REMITO,
    RemitoFactura,
    OCompra,
    ANTERIOR,
    Siguiente,
    // Not a column but the number of them: Siguiente is 41, so this is 42.
    Cuenta
};
const QString kColumnasCabecera[] = {QStringLiteral("Fecha"),
                                     QStringLiteral("Obs"),
                                     QStringLiteral("FechaIva"),
                                     QStringLiteral("Moneda"),
                                     QStringLiteral("MonedaCotizacion"),
                                     QStringLiteral("Alta"),
                                     QStringLiteral("IdCliente"),
                                     QStringLiteral("IdVendedor"),
                                     QStringLiteral("IdLista"),
                                     QStringLiteral("IdFinanciacion"),
                                     QStringLiteral("condicion"),
                                     QStringLiteral("IVA_Tipo"),
                                     QStringLiteral("VendedorComision"),
                                     QStringLiteral("NombreCondVenta"),
                                     QStringLiteral("AfectaStock"),
                                     QStringLiteral("Anulada"),
                                     QStringLiteral("YaSeImprimio"),
                                     QStringLiteral("NroCaja"),
                                     QStringLiteral("FechaMOD"),
                                     QStringLiteral("UserMOD"),
                                     QStringLiteral("FechaALTA"),
                                     QStringLiteral("UserALTA"),
                                     QStringLiteral("idEstado"),
                                     QStringLiteral("ImpuestosInternos"),
                                     QStringLiteral("PercepcionIIBB"),
                                     QStringLiteral("PercepcionIVA"),
                                     QStringLiteral("ConceptosNoGrav"),
                                     QStringLiteral("InteresIVA"),
                                     QStringLiteral("InteresMonto"),
                                     QStringLiteral("InteresPorcentaje"),
                                     QStringLiteral("DescuentoTotal"),
                                     QStringLiteral("DescuentoPorc"),
                                     QStringLiteral("DescuentoMonto"),
                                     QStringLiteral("MontoComprobante"),
                                     QStringLiteral("RecargoPorc"),
                                     QStringLiteral("RecargoTotal"),
                                     QStringLiteral("RecargoMonto"),
                                     QStringLiteral("REMITO"),
                                     QStringLiteral("RemitoFactura"),
                                     QStringLiteral("OCompra"),
                                     QStringLiteral("ANTERIOR"),
                                     QStringLiteral("Siguiente")};
// Stops the build when one list has an entry more than the other. Two names in the wrong order
// still pass, and each value would then go to the other's column.
static_assert(std::size(kColumnasCabecera) == std::size_t(Col::Cuenta));

}  // namespace

namespace grabacion {

// Works on the row cab already stands on: adding that row and sending it to the database are left
// to the caller. Besides the row it changes the context, through the exchange rate, and the
// voucher, whose interest may be set to zero.
void Columnas(ContextoGrabacion &ctx, platform::db::Recordset &cab) {
    const auto &sesion = mMainTramvale::Sesion();
    auto &c = ctx.comprobante;
    const auto &a = ctx.argumentos;
    // Each column is found where it was for the voucher before.
    thread_local data::CamposFijos campos(kColumnasCabecera);
    // campos outlives the call and still refers to the previous voucher's recordset, so it must be
    // bound to this one before the first value is set.
    campos.sobre(cab);
    const auto poner = [](Col columna, QVariant valor) {
        campos.campo(std::size_t(columna)).setValue(std::move(valor));
    };
    // One reading of the clock serves the exchange rate and the creation and modification stamps,
    // so they agree within the row.
    const QDateTime ahora = platform::Clock::now();
    poner(Col::Fecha, c.Fecha);
    // Only a VbError from this column is held back; one raised by any other column leaves the
    // function and the row is not completed.
    try {
        poner(Col::Obs, c.Observaciones);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);  // the row goes without it
    }
    // A VAT date never given is stored as no date.
    poner(Col::FechaIva, c.FechaIva.isValid() ? QVariant(c.FechaIva) : QVariant());
    poner(Col::Moneda, c.Moneda);
    // Kept in the context so that the cash movement takes the very rate stored in the header, not
    // one looked up again later.
    ctx.preparacion.Cotizacion = basVornCommon::CotizacionAlMomento(c.Moneda, ahora);
    poner(Col::MonedaCotizacion, ctx.preparacion.Cotizacion);
    poner(Col::Alta, ahora);
    poner(Col::IdCliente, c.IdCliente);
    // -1 in IDVend stands for "none given" and leaves the voucher's own seller; any other value
    // takes its place in the row.
    poner(Col::IdVendedor, a.IDVend != -1 ? std::int32_t(a.IDVend) : c.IdVendedor);
    poner(Col::IdLista, c.IdListaDePrecios);
    poner(Col::IdFinanciacion, c.IdFinanciacion);
    poner(Col::condicion, c.CondicionVenta);
    poner(Col::IVA_Tipo, c.TipoIVA);
    // Without a seller id above 0 the column is not touched, which is not the same as storing a 0.
    if (c.IdVendedor > 0) poner(Col::VendedorComision, comisionVendedor(ctx, c.IdVendedor));
    poner(Col::NombreCondVenta, basVornCommon::NombreCondicionVenta(c.CondicionVenta));
    poner(Col::AfectaStock, c.AfectaStockTexto());
    poner(Col::Anulada, c.AnuladaTexto());
    // Not printed yet, as the family's other programs write it: "only the unprinted" looks for it.
    poner(Col::YaSeImprimio, QStringLiteral("N"));
    if (a.NroCaja != -1) poner(Col::NroCaja, a.NroCaja);
    poner(Col::FechaMOD, ahora);
    poner(Col::UserMOD, sesion.IdUsuarioActual);
    poner(Col::FechaALTA, ahora);
    poner(Col::UserALTA, sesion.IdUsuarioActual);
    poner(Col::idEstado, a.idEstado);
    // With blnPresupuesto these columns are left alone, and so are the amount, surcharge and
    // RemitoFactura/OCompra columns further down.
    if (!a.blnPresupuesto) {
        poner(Col::ImpuestosInternos, c.ImpuestosInternos);
        poner(Col::PercepcionIIBB, c.PercepcionIIBB);
        poner(Col::PercepcionIVA, c.PercepcionIVA);
        poner(Col::ConceptosNoGrav, c.ConceptosNoGrav);
    }
    // Financing interest belongs to vouchers without single due dates, a module this system
    // always has on.
    if (sesion.ModulosActivos[ModuloVencimientosUnicos] || c.CondicionVenta != 2 || c.IdFinanciacion == 0) {
        // The voucher itself is cleared, not just the row, before the three interest columns are
        // taken from it. Interest survives only with the module off, CondicionVenta 2 and an
        // IdFinanciacion other than 0; then 200 of interest at a VAT rate of 21 stores 42 in
        // InteresIVA.
        c.InteresMonto = Currency();
        c.InteresPorcentaje = Currency();
    }
    // Without interest its VAT is 0 whatever the rate: the option is not read.
    poner(Col::InteresIVA,
          c.InteresMonto.isZero() ? 0.0 : (c.InteresMonto * c.PorcentajeInteresIVA() / 100).toDouble());
    poner(Col::InteresMonto, c.InteresMonto);
    poner(Col::InteresPorcentaje, c.InteresPorcentaje);
    poner(Col::DescuentoTotal, c.DescuentoGeneral);
    poner(Col::DescuentoPorc, c.DescuentoPorc);
    poner(Col::DescuentoMonto, c.DescuentoMonto);
    if (!a.blnPresupuesto) {
        poner(Col::MontoComprobante, ctx.preparacion.Total);
        // The surcharge is known by now: it goes with the row rather than after the commit.
        poner(Col::RecargoPorc, ctx.preparacion.RecargoPorc);
        poner(Col::RecargoTotal, platform::CStr(ctx.preparacion.RecargoTotal));
        poner(Col::RecargoMonto, ctx.preparacion.RecargoMonto);
    }
    poner(Col::REMITO, QString());
    if (!a.blnPresupuesto) {
        poner(Col::RemitoFactura, 0);
        poner(Col::OCompra, QString());
    }
    // When a voucher goes out in several parts, the last may point to a different predecessor.
    // With salidas at 3, part 3 takes strAnteriorUltima if it has text, and the others take
    // strAnterior; with a single part, that part is also the last.
    const bool ultima = ctx.salida == ctx.salidas && !a.strAnteriorUltima.isEmpty();
    poner(Col::ANTERIOR, ultima ? a.strAnteriorUltima : a.strAnterior);
    poner(Col::Siguiente, c.Siguiente);
}

// Returns the values in the order of LecturaComprobante::columnas(). The fields are looked up on
// the first call and their pointers kept in the context, so later calls with the same context must
// pass the same recordset, still open; another one would be ignored in favour of the old fields.
std::vector<QVariant> ValoresDeLectura(ContextoGrabacion &ctx, platform::db::Recordset &cabecera) {
    const auto columnas = vouchers::LecturaComprobante::columnas();
    if (ctx.camposLectura.size() != columnas.size()) {
        // A search that threw halfway leaves a short list; it is emptied so the new pointers are
        // not appended to the old ones.
        ctx.camposLectura.clear();
        thread_local data::CamposFijos campos(columnas);
        campos.sobre(cabecera);
        for (std::size_t i = 0; i < columnas.size(); ++i) ctx.camposLectura.push_back(&campos.campo(i));
    }
    std::vector<QVariant> valores;
    valores.reserve(columnas.size());
    for (const platform::db::Field *campo : ctx.camposLectura) valores.push_back(campo->value());
    return valores;
}

namespace {

// Falls back on an object supplied by the caller, because the result is a reference: propia has to
// live in the caller's scope for as long as that reference is used.
clsCaja &cajaDeLaSesion(clsCaja &propia) {
    auto &sesion = mMainTramvale::Sesion();
    return sesion.oCaja ? *sesion.oCaja : propia;
}

// The day as QDateTime::toString writes "dd/MM/yyyy" (in the C locale), spared its mask engine
// for the years of four digits.
QString diaMesAnio(const QDateTime &fecha) {
    const QDate dia = fecha.date();
    if (!dia.isValid() || dia.year() < 1000 || dia.year() > 9999)
        return fecha.toString(QStringLiteral("dd/MM/yyyy"));
    // Holds for 0 to 99 only, which is why years outside four digits were sent to Qt above: 7
    // gives "07".
    const auto dosCifras = [](char *destino, int valor) {
        destino[0] = char('0' + valor / 10);
        destino[1] = char('0' + valor % 10);
    };
    char texto[10];
    dosCifras(texto, dia.day());
    texto[2] = '/';
    dosCifras(texto + 3, dia.month());
    texto[5] = '/';
    // The year is written as two pairs: 2024 gives 20 at position 6 and 24 at position 8.
    dosCifras(texto + 6, dia.year() / 100);
    dosCifras(texto + 8, dia.year() % 100);
    // The ten characters have no closing zero, so the length must be passed.
    return QString::fromLatin1(texto, sizeof texto);
}

// Writes the total on one side of the cash book and zero on the other. The context must already
// hold the voucher's NroInterno, which ties the movement to it, and the rate left by Columnas.
SalidaPaso nuevoMovimiento(ContextoGrabacion &ctx, const ContextoGrabacion::CajaPendiente &movimiento,
                           Currency total) {
    auto &c = ctx.comprobante;
    clsCaja propia;
    QString concepto = movimiento.concepto;
    // The movement is in the voucher's own currency, at that currency's rate.
    const std::int32_t codCaja = cajaDeLaSesion(propia).NuevoMovimiento(
        diaMesAnio(c.Fecha), 1, concepto, movimiento.ingreso ? total : Currency(),
        movimiento.ingreso ? Currency() : total, QStringLiteral("A"), c.Moneda, c.NroCaja, ctx.db2,
        ctx.preparacion.Cotizacion, ctx.NroInterno, -1, 0, c.IdVendedor, false);
    // Only a code above 0 counts as written; anything else shows the message and asks for the
    // voucher to be undone, with cajaEscrita left as it was.
    if (codCaja > 0) {
        ctx.cajaEscrita = true;
        return SalidaPaso::Seguir;
    }
    consultas::RestaurarPuntero();
    mMainTramvale::MsgBoxTraducido(QStringLiteral("Error al grabar el Movimiento en Caja."),
                                   EstiloExclamacion, QString());
    return SalidaPaso::Deshacer;
}

}  // namespace

// Acts only on types with a cash side and CondicionVenta 0; the rest go on with nothing written or
// left pending. Earlier movements of the voucher are cleared first, so saving it again does not
// count the cash twice.
SalidaPaso Caja(ContextoGrabacion &ctx) {
    auto &c = ctx.comprobante;
    const LadoCaja lado = ladoCaja(c.Tipo);
    if (lado == LadoCaja::Ninguno || c.CondicionVenta != 0) return SalidaPaso::Seguir;
    clsCaja propia;
    // A sale paid in cash is never kept without its cash row: when the earlier rows cannot be
    // cleared the voucher goes back, with the failure kept for the caller. A key the server has
    // just given has none.
    if (!ctx.claveDelServidor && !cajaDeLaSesion(propia).EliminarMovimientoXIdFactura(ctx.NroInterno))
        return SalidaPaso::Deshacer;
    // The number shown is c.Numero + 1, so this step relies on c.Numero still being one below the
    // voucher's own number. With Boca 3, Numero 41 and letter A the text reads "A 0003-00000042 -
    // Cliente : " after the type, then the customer's name and number in brackets.
    ContextoGrabacion::CajaPendiente movimiento{
        basVornCommon::TipoComprobanteTexto(short(c.Tipo), false) % QLatin1Char(' ') % c.Letra() %
            QLatin1Char(' ') % platform::Format(c.Boca, QStringLiteral("0000")) % QLatin1Char('-') %
            platform::Format(c.Numero + 1, QStringLiteral("00000000")) % QLatin1String(" - Cliente : ") %
            ctx.preparacion.NombreCliente % QLatin1String(" (") % ctx.preparacion.NumeroCliente %
            QLatin1Char(')'),
        lado == LadoCaja::Ingreso};
    // Without cajaAlFinal the total of the preparation is already the one to record. Otherwise
    // just the text and the side are kept, and the amount is chosen in CajaAlFinal.
    if (!ctx.cajaAlFinal) return nuevoMovimiento(ctx, movimiento, ctx.preparacion.Total);
    ctx.cajaPendiente = std::move(movimiento);
    return SalidaPaso::Seguir;
}

// Does nothing unless Caja left a movement pending, so it can be called for any voucher.
SalidaPaso CajaAlFinal(ContextoGrabacion &ctx) {
    if (!ctx.cajaPendiente) return SalidaPaso::Seguir;
    const ContextoGrabacion::CajaPendiente movimiento = *ctx.cajaPendiente;
    // Cleared before the write, so a second call cannot record the same movement again, even after
    // a failure.
    ctx.cajaPendiente.reset();
    // A final total, when set, wins over the prepared one: with 1000 prepared and 1030 final, the
    // cash row gets 1030.
    return nuevoMovimiento(ctx, movimiento, ctx.totalFinal.value_or(ctx.preparacion.Total));
}

}  // namespace grabacion
