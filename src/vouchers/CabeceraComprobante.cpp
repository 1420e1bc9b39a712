#include "accounts/clsCaja.h"
#include "common/ConsultasComunes.h"
#include "common/basVornCommonCodigos.h"
#include "common/basVornCommonCotizacion.h"
#include "common/basVornCommonTablas.h"
#include "data/CampoRecordado.h"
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

}  // namespace

namespace grabacion {

void Columnas(ContextoGrabacion &ctx, platform::db::Recordset &cab) {
    const auto &sesion = mMainTramvale::Sesion();
    auto &c = ctx.comprobante;
    const auto &a = ctx.argumentos;
    // Literal names: no text is built per column, and each is found where it was last time.
    const auto poner = [&cab](const QString &columna, QVariant valor) {
        data::CampoRecordado(cab, columna).setValue(std::move(valor));
    };
    const QDateTime ahora = platform::Clock::now();
    poner(QStringLiteral("Fecha"), c.Fecha);
    try {
        poner(QStringLiteral("Obs"), c.Observaciones);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);  // the row goes without it
    }
    // A VAT date never given is stored as no date.
    poner(QStringLiteral("FechaIva"), c.FechaIva.isValid() ? QVariant(c.FechaIva) : QVariant());
    poner(QStringLiteral("Moneda"), c.Moneda);
    ctx.preparacion.Cotizacion = basVornCommon::CotizacionAlMomento(c.Moneda, ahora);
    poner(QStringLiteral("MonedaCotizacion"), ctx.preparacion.Cotizacion);
    poner(QStringLiteral("Alta"), ahora);
    poner(QStringLiteral("IdCliente"), c.IdCliente);
    poner(QStringLiteral("IdVendedor"), a.IDVend != -1 ? std::int32_t(a.IDVend) : c.IdVendedor);
    poner(QStringLiteral("IdLista"), c.IdListaDePrecios);
    poner(QStringLiteral("IdFinanciacion"), c.IdFinanciacion);
    poner(QStringLiteral("condicion"), c.CondicionVenta);
    poner(QStringLiteral("IVA_Tipo"), c.TipoIVA);
    if (c.IdVendedor > 0) poner(QStringLiteral("VendedorComision"), comisionVendedor(ctx, c.IdVendedor));
    poner(QStringLiteral("NombreCondVenta"), basVornCommon::NombreCondicionVenta(c.CondicionVenta));
    poner(QStringLiteral("AfectaStock"), c.AfectaStockTexto());
    poner(QStringLiteral("Anulada"), c.AnuladaTexto());
    // Not printed yet, as the family's other programs write it: "only the unprinted" looks for it.
    poner(QStringLiteral("YaSeImprimio"), QStringLiteral("N"));
    if (a.NroCaja != -1) poner(QStringLiteral("NroCaja"), a.NroCaja);
    poner(QStringLiteral("FechaMOD"), ahora);
    poner(QStringLiteral("UserMOD"), sesion.IdUsuarioActual);
    poner(QStringLiteral("FechaALTA"), ahora);
    poner(QStringLiteral("UserALTA"), sesion.IdUsuarioActual);
    poner(QStringLiteral("idEstado"), a.idEstado);
    if (!a.blnPresupuesto) {
        poner(QStringLiteral("ImpuestosInternos"), c.ImpuestosInternos);
        poner(QStringLiteral("PercepcionIIBB"), c.PercepcionIIBB);
        poner(QStringLiteral("PercepcionIVA"), c.PercepcionIVA);
        poner(QStringLiteral("ConceptosNoGrav"), c.ConceptosNoGrav);
    }
    // Financing interest belongs to vouchers without single due dates, a module this system
    // always has on.
    if (sesion.ModulosActivos[ModuloVencimientosUnicos] || c.CondicionVenta != 2 || c.IdFinanciacion == 0) {
        c.InteresMonto = Currency();
        c.InteresPorcentaje = Currency();
    }
    // Without interest its VAT is 0 whatever the rate: the option is not read.
    poner(QStringLiteral("InteresIVA"),
          c.InteresMonto.isZero() ? 0.0 : (c.InteresMonto * c.PorcentajeInteresIVA() / 100).toDouble());
    poner(QStringLiteral("InteresMonto"), c.InteresMonto);
    poner(QStringLiteral("InteresPorcentaje"), c.InteresPorcentaje);
    poner(QStringLiteral("DescuentoTotal"), c.DescuentoGeneral);
    poner(QStringLiteral("DescuentoPorc"), c.DescuentoPorc);
    poner(QStringLiteral("DescuentoMonto"), c.DescuentoMonto);
    if (!a.blnPresupuesto) {
        poner(QStringLiteral("MontoComprobante"), ctx.preparacion.Total);
        // The surcharge is known by now: it goes with the row rather than after the commit.
        poner(QStringLiteral("RecargoPorc"), ctx.preparacion.RecargoPorc);
        poner(QStringLiteral("RecargoTotal"), platform::CStr(ctx.preparacion.RecargoTotal));
        poner(QStringLiteral("RecargoMonto"), ctx.preparacion.RecargoMonto);
    }
    poner(QStringLiteral("REMITO"), QString());
    if (!a.blnPresupuesto) {
        poner(QStringLiteral("RemitoFactura"), 0);
        poner(QStringLiteral("OCompra"), QString());
    }
    const bool ultima = ctx.salida == ctx.salidas && !a.strAnteriorUltima.isEmpty();
    poner(QStringLiteral("ANTERIOR"), ultima ? a.strAnteriorUltima : a.strAnterior);
    poner(QStringLiteral("Siguiente"), c.Siguiente);
}

std::vector<QVariant> ValoresDeLectura(ContextoGrabacion &ctx, platform::db::Recordset &cabecera) {
    const auto columnas = vouchers::LecturaComprobante::columnas();
    if (ctx.camposLectura.size() != columnas.size()) {
        ctx.camposLectura.clear();
        for (const QString &columna : columnas)
            ctx.camposLectura.push_back(&data::CampoRecordado(cabecera, columna));
    }
    std::vector<QVariant> valores;
    valores.reserve(columnas.size());
    for (const platform::db::Field *campo : ctx.camposLectura) valores.push_back(campo->value());
    return valores;
}

namespace {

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
    const auto dosCifras = [](char *destino, int valor) {
        destino[0] = char('0' + valor / 10);
        destino[1] = char('0' + valor % 10);
    };
    char texto[10];
    dosCifras(texto, dia.day());
    texto[2] = '/';
    dosCifras(texto + 3, dia.month());
    texto[5] = '/';
    dosCifras(texto + 6, dia.year() / 100);
    dosCifras(texto + 8, dia.year() % 100);
    return QString::fromLatin1(texto, sizeof texto);
}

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
    ContextoGrabacion::CajaPendiente movimiento{
        basVornCommon::TipoComprobanteTexto(short(c.Tipo), false) % QLatin1Char(' ') % c.Letra() %
            QLatin1Char(' ') % platform::Format(c.Boca, QStringLiteral("0000")) % QLatin1Char('-') %
            platform::Format(c.Numero + 1, QStringLiteral("00000000")) % QLatin1String(" - Cliente : ") %
            ctx.preparacion.NombreCliente % QLatin1String(" (") % ctx.preparacion.NumeroCliente %
            QLatin1Char(')'),
        lado == LadoCaja::Ingreso};
    if (!ctx.cajaAlFinal) return nuevoMovimiento(ctx, movimiento, ctx.preparacion.Total);
    ctx.cajaPendiente = std::move(movimiento);
    return SalidaPaso::Seguir;
}

SalidaPaso CajaAlFinal(ContextoGrabacion &ctx) {
    if (!ctx.cajaPendiente) return SalidaPaso::Seguir;
    const ContextoGrabacion::CajaPendiente movimiento = *ctx.cajaPendiente;
    ctx.cajaPendiente.reset();
    return nuevoMovimiento(ctx, movimiento, ctx.totalFinal.value_or(ctx.preparacion.Total));
}

}  // namespace grabacion
