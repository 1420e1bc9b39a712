/*
 * Gives the data layer one process-wide way to reach the session and its main connection, turning
 * a missing one into error 91 instead of a null dereference.
 */
#include "data/SesionDatos.h"

#include "platform/runtime/ErrorState.h"

namespace data {

namespace {
SesionDatos *g_sesion = nullptr;

// VB's "Object variable or With block variable not set".
constexpr long ObjetoNoEstablecido = 91;

[[noreturn]] void faltaObjeto() {
    throw platform::VbError(ObjetoNoEstablecido,
                            QStringLiteral("Variable de objeto o bloque With no establecido"));
}
}  // namespace

SesionDatos &Sesion() {
    if (!g_sesion) faltaObjeto();
    return *g_sesion;
}

// The session must outlive its installation, or be removed first with nullptr.
void setSesion(SesionDatos *sesion) { g_sesion = sesion; }

platform::db::Connection &ConexionPrincipalAbierta() {
    platform::db::Connection *conexion = Sesion().ConexionPrincipal();
    if (!conexion) faltaObjeto();
    return *conexion;
}

}  // namespace data
