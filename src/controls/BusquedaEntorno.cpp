/*
 * Holds the callbacks the lookup dialog depends on and forwards calls to them. Each wrapper tests
 * its callback first, because calling an empty std::function throws, and falls back to null, the
 * given default, an empty text or no action.
 */
#include "controls/BusquedaEntorno.h"

namespace BusquedaEntorno {

// The one shared instance, created at the first call, so it can be used before main starts.
// Start-up assigns the callbacks through the returned reference. exportarExcel has no wrapper
// here, so its users must test it themselves.
Servicios &servicios() {
    static Servicios instancia;
    return instancia;
}

platform::db::Connection *ConexionPrincipal() {
    return servicios().conexionPrincipal ? servicios().conexionPrincipal() : nullptr;
}

QString LeerIniServidor(const QString &clave, const QString &defecto) {
    return servicios().leerIniServidor ? servicios().leerIniServidor(clave, defecto) : defecto;
}

void EscribirIniServidor(const QString &clave, const QString &valor) {
    if (servicios().escribirIniServidor) servicios().escribirIniServidor(clave, valor);
}

QString LeerIniLocal(const QString &clave, const QString &defecto) {
    return servicios().leerIniLocal ? servicios().leerIniLocal(clave, defecto) : defecto;
}

QString FiltroEmpresaSucursal() {
    return servicios().filtroEmpresaSucursal ? servicios().filtroEmpresaSucursal() : QString();
}

}  // namespace BusquedaEntorno
