#include "generation/GrabacionFila.h"

#include "data/ConexionPrincipal.h"
#include "generation/PunteroCorrida.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "vouchers/clsComprobantes.h"

#include <QCoreApplication>

namespace GrabacionFila {

namespace {

// The customs-dispatch module, whose cancel at a dispatch without stock undoes the run.
constexpr int ModuloDespachos = 61;

}  // namespace

ArgumentosGrabacion Argumentos(const ValoresVentanaPrincipal &v, ValoresCorrida &estado, int fila) {
    ArgumentosGrabacion a;
    a.blnPresupuesto = estado.blnDestinoPresupuesto.at(fila);
    a.idSuc = static_cast<std::int16_t>(v.cboDestinoSuc.at(fila));
    a.IDVend = -1;
    a.blnEliminaItems = false;
    a.ItemsporComprobante = static_cast<std::int16_t>(platform::Val(v.ibxItemsPorCom.at(fila)));
    a.MostrarGenerados = true;
    a.idEstado = v.EstadosComprobante1 == 0 ? -1 : v.EstadosComprobante1;
    a.NroCaja = v.cboNroCaja.at(fila);
    a.DomicilioEntrega = v.cboDirecciones;
    a.NroInternosGenerados = &estado.NroInternosGenerados;
    return a;
}

bool Grabar(const ValoresVentanaPrincipal &v, ValoresCorrida &estado, clsComprobantes &comprobante,
            ArgumentosGrabacion &a, int fila, const std::function<void(ContextoGrabacion &)> &enSalida) {
    auto &sesion = mMainTramvale::Sesion();
    // The step and the run's company and branch are given back whatever the writer does.
    struct Restaurar {
        clsComprobantes &c;
        PasosGrabacion::Paso paso;
        std::int32_t empresa, sucursal;
        ~Restaurar() {
            c.Pasos.Despachos = paso;
            mMainTramvale::Sesion().EmpresaActual = empresa;
            mMainTramvale::Sesion().SucursalActual = sucursal;
        }
    } restaurar{comprobante, comprobante.Pasos.Despachos, sesion.EmpresaActual, sesion.SucursalActual};
    comprobante.Pasos.Despachos = [previo = restaurar.paso, &enSalida](ContextoGrabacion &ctx) {
        if (enSalida) enSalida(ctx);
        return previo ? previo(ctx) : SalidaPaso::Seguir;
    };
    sesion.EmpresaActual = v.cboDestinoEmp.at(fila);
    sesion.SucursalActual = v.cboDestinoSuc.at(fila);
    PunteroCorrida::Reloj();
    QCoreApplication::processEvents();
    estado.UltimoComprobante = comprobante.SaveComprobante(data::ConexionPrincipalAbierta(), a);
    QCoreApplication::processEvents();
    return !(sesion.ModulosActivos[ModuloDespachos] && comprobante.m_blnCancelarSinStock);
}

}  // namespace GrabacionFila
