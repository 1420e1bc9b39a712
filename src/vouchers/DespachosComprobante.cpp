/*
 * Allocates the lines of a voucher over customs dispatches and records the resulting movements, as
 * steps of the voucher writer. ComenzarDespachos must run first: it puts the state of the call in
 * ctx.estado, and without it the later steps have no dispatch work to do. AsignarDespachos fills
 * the grid once and checks the no-stock cancel each time; SalidasDeDespacho then records exits or
 * entries under the voucher's internal number. The steps steer the writer through the SalidaPaso
 * they return.
 */
#include "vouchers/DespachosComprobante.h"

#include "common/ConsultasComunes.h"
#include "dispatches/clsDespachos.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "vouchers/clsComprobantes.h"

namespace grabacion {

namespace {

constexpr int kModuloDespachos = 61;
const QString kEstado = QStringLiteral("despachos");

bool moduloDespachos() {
    return mMainTramvale::Sesion().ModulosActivos[kModuloDespachos];
}

bool esSalida(std::int32_t tipo) {
    return tipo == 1 || tipo == 2 || tipo == 11;
}

}  // namespace

// The pointer is borrowed: the shared_ptr in ctx.estado owns the state, so the pointer is good
// only until that entry is erased or replaced.
DespachosDeGrabacion *DespachosDe(ContextoGrabacion &ctx) {
    const auto encontrado = ctx.estado.find(kEstado);
    if (encontrado == ctx.estado.end()) return nullptr;
    return std::any_cast<std::shared_ptr<DespachosDeGrabacion>>(encontrado->second).get();
}

void ComenzarDespachos(ContextoGrabacion &ctx) {
    // Erased before the module check, so that state from an earlier call on the same context is
    // gone even when the module is off.
    ctx.estado.erase(kEstado);
    if (!moduloDespachos()) return;
    auto estado = std::make_shared<DespachosDeGrabacion>();
    estado->despachos = std::make_unique<clsDespachos>();
    estado->despachos->VaciarCrearGrillaDespachosTemporal(QString());
    ctx.estado[kEstado] = estado;
}

namespace {

// The allocation pass over the lines whose products take dispatches, grid rows by line index.
SalidaPaso asignarLineas(ContextoGrabacion &ctx, DespachosDeGrabacion &estado) {
    clsDespachos &despachos = *estado.despachos;
    clsComprobantes &c = ctx.comprobante;
    for (int i = ctx.primerIndice; i <= c.UltimoIndice(); ++i) {
        const clsComprobantesItems *item = c.items(i);
        if (!item) continue;
        // Failures here reach the caller: the writer rolls the output voucher back.
        if (!c.AfectaStock() || !despachos.ProductoManejaDespachos(item->IdProducto)) continue;
        const std::int32_t antes = despachos.UltimoRenglonGrilla();
        // Cleared so that an error number found after a false answer belongs to this line; false
        // without an error does not roll back.
        platform::ErrorState::clear();
        const bool cubierta = despachos.CargarProductoAGrillaPEPS(
            c.Numero, item->IdProducto, item->IdCombinacion, item->Cantidad, item->Detalle, item->PRECIO,
            item->Descuento, ctx.preparacion.IvaIncluido, c.Letra(), platform::CStr(item->Unidad),
            platform::CStr(item->Unidad_1), item->Comision, platform::CStr(item->IVAVentas),
            item->GNEVENTAS(), item->Importe(), QString(), platform::CStr(item->IVACompras),
            item->GNECompras());
        // A grid that could not be written would lose the line's dispatches, or the line.
        if (!cubierta && platform::ErrorState::number() != 0) return SalidaPaso::Deshacer;
        // The entry is made even when the line added no rows, which tells a line left out from one
        // that was never allocated. With the last row at 4 before the call and 6 after it, the
        // line gets rows 5 and 6.
        std::vector<std::int32_t> &renglones = estado.renglones[i];
        for (std::int32_t r = antes + 1, ultimo = despachos.UltimoRenglonGrilla(); r <= ultimo; ++r)
            renglones.push_back(r);
        if (despachos.m_blnCancelarSinStock) break;
    }
    return SalidaPaso::Seguir;
}

}  // namespace

SalidaPaso AsignarDespachos(ContextoGrabacion &ctx) {
    DespachosDeGrabacion *estado = DespachosDe(ctx);
    if (!estado) return SalidaPaso::Seguir;
    clsDespachos &despachos = *estado->despachos;
    clsComprobantes &c = ctx.comprobante;
    if (!estado->asignado) {
        if (c.AfectaStock()) {
            std::vector<std::int32_t> productos;
            for (int i = ctx.primerIndice; i <= c.UltimoIndice(); ++i)
                if (const clsComprobantesItems *item = c.items(i)) productos.push_back(item->IdProducto);
            despachos.LeerManejaDespachos(productos);
            std::vector<std::pair<std::int32_t, std::int32_t>> conDespachos;
            // What the lines take of each: only the exits of the dispatches that may give it are read.
            std::map<std::pair<std::int32_t, std::int32_t>, platform::Currency> cantidades;
            for (int i = ctx.primerIndice; i <= c.UltimoIndice(); ++i)
                if (const clsComprobantesItems *item = c.items(i);
                    item && despachos.ProductoManejaDespachos(item->IdProducto)) {
                    conDespachos.emplace_back(item->IdProducto, item->IdCombinacion);
                    platform::Currency &cantidad = cantidades[conDespachos.back()];
                    // Lines sharing product and combination are summed, negative quantities left
                    // out: 3, 2 and -1 ask for 5.
                    if (item->Cantidad > platform::Currency(0)) cantidad += item->Cantidad;
                }
            try {
                if (!conDespachos.empty()) despachos.LeerExistencias(conDespachos, cantidades);
            } catch (const platform::VbError &) {
                platform::ErrorState::clear();  // each line then reads its own, failing as it does
            }
        }
        despachos.ComenzarCargaGrilla();
        SalidaPaso salida;
        try {
            salida = asignarLineas(ctx, *estado);
        } catch (...) {
            // The load started above has to be ended on this path too; its result is dropped
            // because the exception already tells the caller.
            despachos.TerminarCargaGrilla();
            throw;
        }
        if (!despachos.TerminarCargaGrilla()) return SalidaPaso::Deshacer;
        if (salida != SalidaPaso::Seguir) return salida;
        // Set only after a pass that did not fail, so a failed one is not taken as done. A Cancel
        // also gets here, since asignarLineas leaves its loop and answers Seguir; the flag tested
        // below then stops the writer.
        estado->asignado = true;
    }
    c.m_blnCancelarSinStock = false;
    if (despachos.m_blnCancelarSinStock) {
        c.m_blnCancelarSinStock = true;
        return SalidaPaso::Detener;
    }
    return SalidaPaso::Seguir;
}

SalidaPaso SalidasDeDespacho(ContextoGrabacion &ctx) {
    // An error left by an earlier step rolls back even when there is no dispatch state, so this
    // test comes before the one for it.
    if (platform::ErrorState::number() != 0) return SalidaPaso::Deshacer;
    clsComprobantes &c = ctx.comprobante;
    DespachosDeGrabacion *estado = DespachosDe(ctx);
    if (!c.AfectaStock() || !estado) return SalidaPaso::Seguir;
    if (esSalida(c.Tipo) || c.Tipo == 3) {
        if (!estado->despachos->CrearDespachoSalida(c.Fecha, ctx.NroInterno, c.Tipo == 3)) {
            consultas::RestaurarPuntero();
            mMainTramvale::MsgBoxTraducido(
                QStringLiteral("Se produjo un error al intentar registrar el movimiento "
                               "de despacho. No se grabara el comprobante"),
                platform::MsgStyle::Exclamation, QString());
            return SalidaPaso::Deshacer;
        }
    }
    return SalidaPaso::Seguir;
}

}  // namespace grabacion
