#pragma once

#include "platform/db/Connection.h"
#include "session/EstadoSesion.h"

#include <memory>

// The session a benchmark measures in: the family database file open as ConexionPrincipal, in the
// company and branch given.
inline void abrirSesionJet(const std::shared_ptr<platform::db::Connection> &conexion, int empresa,
                           int sucursal) {
    auto &s = mMainTramvale::Sesion();
    s.ConexionPrincipal = conexion;
    s.TipoBase = QStringLiteral("ACCESS");
    s.EmpresaActual = empresa;
    s.SucursalActual = sucursal;
    s.ArmarFiltroEmpresaSucursal();
}
