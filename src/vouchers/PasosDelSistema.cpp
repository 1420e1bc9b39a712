#include "vouchers/PasosGrabacion.h"

#include "platform/runtime/ErrorState.h"
#include "vouchers/CtaCteComprobante.h"
#include "vouchers/DespachosComprobante.h"
#include "vouchers/GanchosProducto.h"
#include "vouchers/LecturaComprobante.h"
#include "vouchers/LineasComprobante.h"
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
    pasos.Totales = [](ContextoGrabacion &ctx) {
        if (ctx.argumentos.blnPresupuesto) return;
        vouchers::ComprobanteEscrito escrito;
        escrito.lectura = ctx.escrito.get();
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
