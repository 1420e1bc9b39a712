#pragma once

#include <QString>

namespace platform::db {
class Connection;
}

namespace data {

// The session values the data layer reads (and the one it hands back). The application's session
// state implements this and installs itself once; the data layer keeps no copy of its own.
class SesionDatos {
public:
    virtual ~SesionDatos() = default;
    // Null while the family database is not open.
    virtual platform::db::Connection *ConexionPrincipal() = 0;
    // Not empty in the MySQL set-up.
    virtual QString NombreDSN() const = 0;
    virtual int EmpresaActual() const = 0;
    virtual int SucursalActual() const = 0;
    virtual int IdUsuarioActual() const = 0;
    // One slot of ParametrosBusqueda (0 to 11).
    virtual void SetParametroBusqueda(int indice, const QString &valor) = 0;
};

// The installed session; throws platform::VbError 91 when none is installed.
SesionDatos &Sesion();
// Installs the session (not owned); nullptr removes it.
void setSesion(SesionDatos *sesion);

// ConexionPrincipal, or platform::VbError 91 when it is not there, as an unset object variable.
platform::db::Connection &ConexionPrincipalAbierta();

}  // namespace data
