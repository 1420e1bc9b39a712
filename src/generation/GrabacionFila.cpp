/*
 * Saves one filled voucher for a destination row and turns the writer's ways of failing into
 * distinct outcomes. Argumentos builds the writer's arguments from the window's values, and Grabar
 * puts the row's company and branch in the session and adds the caller's step to the voucher.
 * GrabarExigiendo then checks the amounts, calls the writer and throws on -1, after which the stop
 * flag is read. Grabar therefore ends in true with the generated list recorded, false for a
 * cancelled run, or an exception; the session and the step are restored in all three.
 */
#include "generation/GrabacionFila.h"

#include "data/ConexionPrincipal.h"
#include "generation/PunteroCorrida.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RuntimeErrors.h"
#include "session/EstadoSesion.h"
#include "vouchers/clsComprobantes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace GrabacionFila {

namespace {

// The customs-dispatch module, whose cancel at a dispatch without stock undoes the run.
constexpr int ModuloDespachos = 61;

// Lines whose amounts the money type cannot hold, or that add up below zero, would write a voucher
// no one could have meant.
void RevisarImportes(const clsComprobantes &comprobante) {
    platform::Currency total;
    try {
        // The last index is included, and a place without an item is skipped.
        for (int i = 0; i <= comprobante.UltimoIndice(); ++i)
            if (const clsComprobantesItems *item = comprobante.items(i)) total = total + item->Importe();
    } catch (const platform::VbError &e) {
        // Only an overflow becomes a rejection of this voucher; any other error goes on unchanged.
        if (e.number() == platform::RuntimeErrors::Overflow)
            throw ComprobanteRechazado{MensajeImporteFueraDeRango};
        throw;
    }
    // A total of exactly zero passes.
    if (total < platform::Currency()) throw ComprobanteRechazado{MensajeTotalNegativo};
}

}  // namespace

std::int32_t GrabarExigiendo(clsComprobantes &comprobante, ArgumentosGrabacion &a) {
    RevisarImportes(comprobante);
    // What the error state and the stop flag hold afterwards are this save's own.
    platform::ErrorState::clear();
    comprobante.m_blnCancelarSinStock = false;
    const std::int32_t resultado = comprobante.SaveComprobante(data::ConexionPrincipalAbierta(), a);
    if (resultado != -1) return resultado;
    if (platform::ErrorState::isSet())
        throw platform::VbError(platform::ErrorState::number(), platform::ErrorState::description());
    throw ComprobanteNoGenerado();
}

// Meant to follow GrabarExigiendo, which resets the flag before each save. A save answered with -1
// has already thrown there, so this sees only the stops that came with another result.
bool CanceladaSinStock(const clsComprobantes &comprobante) {
    if (!comprobante.m_blnCancelarSinStock) return false;
    if (mMainTramvale::Sesion().ModulosActivos[ModuloDespachos]) return true;
    throw ComprobanteNoGenerado();
}

std::int32_t ItemsPorComprobante(const QString &texto) {
    const double valor = platform::Val(texto);
    // NaN passes through a clamp unchanged and has no defined conversion to an integer, so it is
    // answered first. The cast drops the fraction: 12.7 gives 12.
    if (std::isnan(valor)) return 0;
    return static_cast<std::int32_t>(std::clamp(valor, double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

ArgumentosGrabacion Argumentos(const ValoresVentanaPrincipal &v, ValoresCorrida &estado, int fila) {
    ArgumentosGrabacion a;
    a.blnPresupuesto = estado.blnDestinoPresupuesto.at(fila);
    a.idSuc = static_cast<std::int16_t>(v.cboDestinoSuc.at(fila));
    a.IDVend = -1;
    a.blnEliminaItems = false;
    a.ItemsporComprobante = ItemsPorComprobante(v.ibxItemsPorCom.at(fila));
    // The run shows the writer's list itself, once the batch holding the vouchers is committed.
    a.MostrarGenerados = false;
    a.idEstado = v.EstadosComprobante1 == 0 ? -1 : v.EstadosComprobante1;
    a.NroCaja = v.cboNroCaja.at(fila);
    a.DomicilioEntrega = v.cboDirecciones;
    // The arguments point into the run's state, which must outlive them.
    a.NroInternosGenerados = &estado.NroInternosGenerados;
    return a;
}

bool Grabar(const ValoresVentanaPrincipal &v, ValoresCorrida &estado, clsComprobantes &comprobante,
            ArgumentosGrabacion &a, int fila, const std::function<void(ContextoGrabacion &)> &enSalida) {
    auto &sesion = mMainTramvale::Sesion();
    // The step and the run's company and branch are given back whatever the writer does.
    struct Restaurar {
        // The old values are copied here, before the assignments below; the destructor puts them
        // back on a return and on an exception alike.
        clsComprobantes &c;
        PasosGrabacion::Paso paso;
        std::int32_t empresa, sucursal;
        ~Restaurar() {
            c.Pasos.Despachos = paso;
            mMainTramvale::Sesion().EmpresaActual = empresa;
            mMainTramvale::Sesion().SucursalActual = sucursal;
        }
    } restaurar{comprobante, comprobante.Pasos.Despachos, sesion.EmpresaActual, sesion.SucursalActual};
    // The caller's step runs first, and the step that was there before decides whether the writer
    // goes on. The lambda holds enSalida by reference, which is sound because the old step is back
    // before Grabar returns.
    comprobante.Pasos.Despachos = [previo = restaurar.paso, &enSalida](ContextoGrabacion &ctx) {
        if (enSalida) enSalida(ctx);
        return previo ? previo(ctx) : SalidaPaso::Seguir;
    };
    sesion.EmpresaActual = v.cboDestinoEmp.at(fila);
    sesion.SucursalActual = v.cboDestinoSuc.at(fila);
    PunteroCorrida::Reloj();
    platform::serveEvents();
    // When this throws, neither the last voucher nor the list of generated ones changes.
    estado.UltimoComprobante = GrabarExigiendo(comprobante, a);
    platform::serveEvents();
    if (CanceladaSinStock(comprobante)) return false;
    // The text form of the list is preferred; the other is kept only when that text is empty.
    estado.ListasGeneradas.push_back(a.MostrarGeneradosTexto.isEmpty() ? a.VariableMostrarGenerados
                                                                       : a.MostrarGeneradosTexto);
    return true;
}

}  // namespace GrabacionFila
