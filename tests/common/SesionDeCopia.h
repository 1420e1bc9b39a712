#pragma once

#include "common/ConsultasFixture.h"
#include "session/RegistroActividad.h"
#include "support/CopiasSimultaneas.h"

#include <cstdio>
#include <memory>

namespace consultastest {

// The session of a copy of the program started by testsupport::correrCopiasAlMismoTiempo: the
// database of the connection text as ConexionPrincipal, in company 1, branch 1, with what its
// writers log going to the test's output (to tell why a copy failed).
inline std::shared_ptr<platform::db::Connection> abrirSesionDeCopia(const QString &textoConexion) {
    mMainTramvale::EstablecerEscritorActividad(
        [](long, const QString &texto) { std::fprintf(stderr, "%s\n", qPrintable(texto)); });
    mMainTramvale::ReiniciarSesion();
    auto &sesion = mMainTramvale::Sesion();
    auto conexion = std::make_shared<platform::db::Connection>();
    conexion->open(textoConexion);
    sesion.ConexionPrincipal = conexion;
    if (conexion->dialect() == platform::db::Dialect::MySql) {
        sesion.TipoBase = QStringLiteral("MYSQL");
        sesion.NombreDSN = dsnPrueba();
    } else {
        sesion.TipoBase = QStringLiteral("ACCESS");
    }
    sesion.EmpresaActual = 1;
    sesion.SucursalActual = 1;
    return conexion;
}

// The same for a copy whose connection text the test gave in the environment variable: nothing,
// with the test failed, when this is no copy or the text is missing.
inline std::shared_ptr<platform::db::Connection> abrirSesionDeCopiaDelEntorno(const char *variable) {
    const QString textoConexion = qEnvironmentVariable(variable);
    EXPECT_FALSE(textoConexion.isEmpty()) << variable;
    EXPECT_GT(testsupport::numeroDeCopia(), 0);
    if (textoConexion.isEmpty() || testsupport::numeroDeCopia() <= 0) return nullptr;
    return abrirSesionDeCopia(textoConexion);
}

// The connection text of a test's family database, for the copies it starts.
inline QString textoConexionDeLaPrueba(Base base, const testsupport::OdbcTestDatabase *mySql,
                                       const testsupport::TempDir &dir) {
    return base == Base::MySql ? mySql->databaseText()
                               : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb")));
}

}  // namespace consultastest
