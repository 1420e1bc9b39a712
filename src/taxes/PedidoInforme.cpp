/*
 * Builds certificate requests and hands them to whichever function was installed to run them.
 * There are two slots, one for the report window and one for the older control; each must be
 * filled by its Establecer function before its Imprimir function is called, and installing again
 * replaces the earlier one.
 */
#include "taxes/PedidoInforme.h"

#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

namespace PedidosInforme {

namespace {

// A function-local static is built on first use, so installing does not depend on initialisation
// order between files.
Ejecutor &ventana() {
    static Ejecutor e;
    return e;
}

Ejecutor &control() {
    static Ejecutor e;
    return e;
}

void ejecutar(const Ejecutor &e, const PedidoInforme &pedido) {
    // Calling an empty std::function would throw std::bad_function_call; this gives callers a
    // VbError instead.
    if (!e) throw platform::VbError(91, QStringLiteral("Variable de objeto o bloque With no establecida"));
    e(pedido);
}

}  // namespace

PedidoInforme Constancia(const QString &archivo, int formulasALimpiar) {
    PedidoInforme pedido;
    pedido.FormulasALimpiar = formulasALimpiar;
    pedido.WindowTitle = QStringLiteral("Constancia de Retención");
    pedido.WindowHeight = 300;
    pedido.WindowWidth = 500;
    pedido.WindowState = 2;
    pedido.DataFile = mMainTramvale::Sesion().RutaBaseTemporal;
    pedido.ReportFileName = platform::Paths::programFolder() + QStringLiteral("\\") + archivo;
    pedido.Formula0 = QStringLiteral("Error = ''");
    return pedido;
}

void EstablecerVentanaInformes(Ejecutor ejecutor) {
    ventana() = std::move(ejecutor);
}

void EstablecerControlInformes(Ejecutor ejecutor) {
    control() = std::move(ejecutor);
}

void ImprimirEnVentana(const PedidoInforme &pedido) {
    ejecutar(ventana(), pedido);
}

void ImprimirEnControl(const PedidoInforme &pedido) {
    ejecutar(control(), pedido);
}

}  // namespace PedidosInforme
