/*
 * Lends the session's connection by reference, the session keeping ownership, and turns a null
 * pointer into error 91 before anything dereferences it.
 */
#include "data/ConexionPrincipal.h"

#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

namespace data {

platform::db::Connection &ConexionPrincipalAbierta() {
    platform::db::Connection *conexion = mMainTramvale::Sesion().ConexionPrincipal.get();
    if (!conexion) FaltaObjeto();
    return *conexion;
}

void FaltaObjeto() {
    throw platform::VbError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
}

}  // namespace data
