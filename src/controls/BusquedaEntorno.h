#pragma once

#include <QString>
#include <functional>

namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db

// What the lookup dialog takes from the rest of the program: the shared flags it reads and the
// services that start-up wires (connection, settings files, company condition, spreadsheet export).
namespace BusquedaEntorno {

// When on as the lookup window loads, the window shows and applies its activity filter.
inline bool MostrarFiltroActividad = false;
// "C" selects customer activities; anything else supplier activities.
inline QString BusquedaClienteOProveedor;

struct Servicios {
    // ConexionPrincipal; nullptr while there is none (every search then fails quietly).
    std::function<platform::db::Connection *()> conexionPrincipal;
    // Vorn.ini and VornLocal.ini, section "Opciones": key, default.
    std::function<QString(const QString &, const QString &)> leerIniServidor;
    std::function<void(const QString &, const QString &)> escribirIniServidor;
    std::function<QString(const QString &, const QString &)> leerIniLocal;
    // FiltroEmpresaSucursal of the session.
    std::function<QString()> filtroEmpresaSucursal;
    // Hands the rows to the spreadsheet export; unset until that exists.
    std::function<void(platform::db::Recordset &)> exportarExcel;
};

// The services in force. Unset readers answer their default; unset writers keep nothing.
Servicios &servicios();

platform::db::Connection *ConexionPrincipal();
QString LeerIniServidor(const QString &clave, const QString &defecto);
void EscribirIniServidor(const QString &clave, const QString &valor);
QString LeerIniLocal(const QString &clave, const QString &defecto);
QString FiltroEmpresaSucursal();

}  // namespace BusquedaEntorno
