#pragma once

#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "support/SqliteDirecto.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <memory>

namespace datostest {

// A new, empty family database file open as ConexionPrincipal of a fresh session.
inline std::shared_ptr<platform::db::Connection> abrirBaseNueva(const QString &ruta) {
    platform::db::createJetDatabase(ruta);
    auto conexion = std::make_shared<platform::db::Connection>();
    conexion->open(platform::db::jetConnectionText(ruta));
    mMainTramvale::ReiniciarSesion();
    mMainTramvale::Sesion().ConexionPrincipal = conexion;
    return conexion;
}

// Runs SQLite's own SQL on the file, for what the Jet dialect cannot write (expression indexes).
inline void sqliteDirecto(const QString &ruta, const char *sql) {
    testsupport::ejecutarEnArchivo(ruta, QString::fromUtf8(sql));
}

// A fresh SQLite file standing in for the family database, open as ConexionPrincipal, with the
// scripted dialogs in place.
class DatosTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ErrorState::clear();
        ruta = dir.file(QStringLiteral("SS.mdb"));
        compartida = abrirBaseNueva(ruta);
    }
    void TearDown() override { mMainTramvale::ReiniciarSesion(); }

    void ejecutar(const QString &sql) { compartida->execute(sql); }

    // The first column of the first row, Null without rows.
    QVariant consultar(const QString &sql) {
        platform::db::Recordset rs;
        rs.open(sql, *compartida);
        return rs.EOF_() ? QVariant() : rs.field(0).value();
    }
    long long contar(const QString &sql) { return consultar(sql).toLongLong(); }

    testsupport::TempDir dir;
    QString ruta;
    std::shared_ptr<platform::db::Connection> compartida;
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    platform::ScriptedDialogService dialogos;
};

// The same, with the family tables of schema/.
class DatosFamiliaTest : public DatosTest {
protected:
    void SetUp() override {
        DatosTest::SetUp();
        schema::createFamilyDatabase(*compartida);
    }
};

}  // namespace datostest
