#include "vouchers/PasosGrabacion.h"

#include "data/CamposFijos.h"
#include "data/LecturasFijas.h"
#include "platform/db/Field.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"
#include "vouchers/CtaCteComprobante.h"
#include "vouchers/DespachosComprobante.h"
#include "vouchers/GanchosProducto.h"
#include "vouchers/LecturaComprobante.h"
#include "vouchers/LineasComprobante.h"
#include "vouchers/PasosPropios.h"
#include "vouchers/TotalesComprobante.h"
#include "vouchers/clsComprobantes.h"

namespace {

SalidaPaso cuentaCorriente(ContextoGrabacion &ctx) {
    const clsComprobantes &c = ctx.comprobante;
    vouchers::ComprobanteCtaCte movimiento;
    movimiento.Tipo = c.Tipo;
    movimiento.CondicionVenta = c.CondicionVenta;
    movimiento.IdCliente = c.IdCliente;
    movimiento.IdFinanciacion = c.IdFinanciacion;
    movimiento.NroInterno = ctx.NroInterno;
    movimiento.Fecha = c.Fecha;
    movimiento.Vencimiento = c.Vencimiento;
    movimiento.Total = ctx.preparacion.Total;
    movimiento.InteresMonto = c.InteresMonto;
    movimiento.Sucursal = ctx.argumentos.idSuc;
    int movimientosDC = 0;
    if (!vouchers::GrabarCtaCte(movimiento, ctx.db2, &movimientosDC)) return SalidaPaso::Deshacer;
    ctx.movimientosDC = movimientosDC;
    return SalidaPaso::Seguir;
}

// The header columns the totals write.
const QString kColumnasTotales[] = {QStringLiteral("PercepcionIIBB"), QStringLiteral("MontoComprobante"),
                                    QStringLiteral("ImpTributos"),    QStringLiteral("ImpIVA"),
                                    QStringLiteral("ImpNoGravado"),   QStringLiteral("ImpExento"),
                                    QStringLiteral("ImpNeto")};

// In a run, where what the perception reads is kept: elsewhere the header goes in and the totals
// follow, as each save always did.
void totalesPrevistos(ContextoGrabacion &ctx, platform::db::Recordset &cabecera) {
    if (ctx.argumentos.blnPresupuesto || !data::LecturasFijas::activa()) return;
    auto lineas = grabacion::LineasPrevistas(ctx);
    if (!lineas) return;
    const auto previo = platform::ErrorState::save();
    ContextoGrabacion::TotalesPrevistos previstos;
    try {
        vouchers::LecturaComprobante factura(0, false, grabacion::ValoresDeLectura(ctx, cabecera),
                                             std::move(*lineas));
        // The totals keep what they were foreseen from: the header as read, with the perception
        // they set in it put back, rather than a copy of it all made before.
        const QString percepcion = QStringLiteral("PercepcionIIBB");
        const QVariant percepcionLeida = factura.valor(percepcion);
        previstos.valores = vouchers::PreverTotales(factura, previstos.percepcion);
        factura.fijar(percepcion, percepcionLeida);
        previstos.entradas = std::move(factura);
        const vouchers::TotalesCabecera &t = previstos.valores;
        const platform::Currency montos[] = {t.percepcion.value_or(platform::Currency()),
                                             t.total,
                                             t.tributos,
                                             t.iva,
                                             t.noGravado,
                                             t.exento,
                                             t.gravado};
        thread_local data::CamposFijos campos(kColumnasTotales);
        campos.sobre(cabecera);
        for (std::size_t i = t.percepcion ? 0 : 1; i < std::size(kColumnasTotales); ++i) {
            const QString &nombre = kColumnasTotales[i];
            platform::db::Field &campo = campos.campo(i);
            previstos.anteriores.emplace_back(nombre, campo.value());
            campo.setValue(montos[i].toVariant());
        }
        ctx.previstos = std::move(previstos);
        return;
    } catch (const platform::VbError &) {
        // The totals then work it out after the lines, and meet the failure themselves.
    }
    try {
        for (const auto &[nombre, valor] : previstos.anteriores) cabecera.field(nombre).setValue(valor);
    } catch (const platform::VbError &) {
        // Put back as it was set a moment ago.
    }
    platform::ErrorState::restore(previo);
}

}  // namespace

// Each step of the writer that another part of the system provides is plugged in here.
PasosGrabacion pasosDelSistema() {
    PasosGrabacion pasos;
    pasos.AlComenzar = [](ContextoGrabacion &ctx) {
        platform::ErrorState::clear();
        grabacion::ComenzarDespachos(ctx);
    };
    pasos.BorrarLineas = grabacion::BorrarLineas;
    pasos.Lineas = grabacion::Lineas;
    pasos.GanchosDeLinea = GanchosProducto::DeLaLinea;
    pasos.TrasLasLineas = GanchosProducto::TrasLasLineas;
    pasos.CuentaCorriente = cuentaCorriente;
    pasos.Despachos = grabacion::SalidasDeDespacho;
    // A failure is passed over: the voucher is written all the same.
    pasos.ImportesElectronicos = [](ContextoGrabacion &ctx) {
        try {
            vouchers::LecturaComprobante f(ctx.NroInterno, false);
            return SumasElectronicas{vouchers::GetTotalGravado(f), vouchers::GetTotalExento(f),
                                     vouchers::GetTotalNoGravado(f), vouchers::GetTotalIVA(f),
                                     vouchers::GetTotalTributos(f)};
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
        }
        return SumasElectronicas{};
    };
    // The totals are of Facturas alone: a row number of Presupuestos names another voucher there.
    pasos.TotalesPrevistos = totalesPrevistos;
    pasos.Totales = [](ContextoGrabacion &ctx) {
        if (ctx.argumentos.blnPresupuesto) return;
        vouchers::ComprobanteEscrito escrito;
        escrito.lectura = ctx.escrito.get();
        if (ctx.previstos) {
            escrito.previstos = &ctx.previstos->valores;
            if (ctx.previstos->entradas) escrito.entradas = &*ctx.previstos->entradas;
            escrito.anteriores = &ctx.previstos->anteriores;
            if (ctx.previstos->percepcion) escrito.percepcion = &*ctx.previstos->percepcion;
        }
        // Only the rows the voucher wrote name a key the server has just given.
        if (ctx.claveDelServidor) {
            escrito.movimientosDC = ctx.movimientosDC.value_or(-1);
            escrito.sinCaja = !ctx.cajaEscrita;
        }
        // The cash movement waiting for the total is not written yet.
        if (ctx.cajaPendiente) escrito.sinCaja = true;
        vouchers::GrabarTotales(ctx.NroInterno, escrito);
        ctx.totalFinal = escrito.total;
    };
    return pasos;
}
