#pragma once

#include "common/basVornCommonDecimales.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

namespace consultastest {

enum class Base { Jet, MySql };

inline const char *nombreBase(const ::testing::TestParamInfo<Base> &info) {
    return info.param == Base::Jet ? "Jet" : "MySql";
}

inline QString dsnPrueba() {
    return qEnvironmentVariable("TRAMVALE_TEST_DSN");
}

// A fresh family database open as ConexionPrincipal of a session in company 1, branch 1, with the
// scripted dialogs in place: an SQLite file, or the MySQL test server for Base::MySql.
class ConsultasTest : public ::testing::Test {
protected:
    void abrir(Base base) {
        platform::ErrorState::clear();
        mMainTramvale::ReiniciarSesion();
        if (base == Base::MySql) {
            baseMySql = std::make_unique<testsupport::OdbcTestDatabase>(largoNombreBase);
            conexion = std::make_shared<platform::db::Connection>();
            conexion->open(baseMySql->databaseText());
            schema::createFamilyDatabase(*conexion);
            sesion.TipoBase = QStringLiteral("MYSQL");
            sesion.NombreDSN = dsnPrueba();
        } else {
            conexion = std::make_shared<platform::db::Connection>();
            schema::createJetDatabase(*conexion, dir.file(QStringLiteral("SS.mdb")));
            schema::createFamilyDatabase(*conexion);
            sesion.TipoBase = QStringLiteral("ACCESS");
            sesion.VersionBase = QStringLiteral("2000");
        }
        sesion.ConexionPrincipal = conexion;
        sesion.RutaServidor = dir.path();
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 1;
    }
    void SetUp() override { abrir(Base::Jet); }
    void TearDown() override {
        mMainTramvale::ReiniciarSesion();
        conexion.reset();
        baseMySql.reset();
        platform::Clock::reset();
    }

    void ejecutar(const QString &sql) { conexion->execute(sql); }
    void ejecutar(std::initializer_list<const char *> sentencias) {
        for (const char *sql : sentencias) conexion->execute(QString::fromUtf8(sql));
    }
    QVariant consultar(const QString &sql) {
        platform::db::Recordset rs;
        rs.open(sql, *conexion);
        return rs.EOF_() ? QVariant() : rs.field(0).value();
    }

    testsupport::TempDir dir;
    int largoNombreBase = 0;  // of the MySQL database's name when set before SetUp
    std::unique_ptr<testsupport::OdbcTestDatabase> baseMySql;  // Base::MySql only
    std::shared_ptr<platform::db::Connection> conexion;
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    platform::ScriptedDialogService dialogos;
};

// The same tests on SQLite and, when TRAMVALE_TEST_DSN names the test server, on MySQL.
class ConsultasAmbasBases : public ConsultasTest, public ::testing::WithParamInterface<Base> {
protected:
    void SetUp() override {
        if (GetParam() == Base::MySql && !testsupport::OdbcTestDatabase::available())
            GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
        abrir(GetParam());
    }
};

// Both bases with two decimals in every mask and the rows each test suite loads.
class ConsultasConFilas : public ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        if (IsSkipped()) return;
        basVornCommon::EstablecerDecimales(2, 2, 2, 2);
        cargar();
    }
    virtual void cargar() = 0;
};

}  // namespace consultastest
