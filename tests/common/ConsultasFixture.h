#pragma once

#include "app/EstadoSesion.h"
#include "common/basVornCommonDecimales.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/ErrorState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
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

// A scratch database of each test's own on the MySQL server ("lookt_" and the test's name), since
// ctest runs the tests in parallel: made with the family tables, dropped at the end.
inline QString baseMySql() {
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QString nombre = QStringLiteral("lookt_%1_%2").arg(test->test_suite_name(), test->name()).toLower();
    nombre.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return nombre.left(64);
}

inline QString textoConexionMySql() {
    return QStringLiteral("DSN=") + dsnPrueba() + QStringLiteral(";DATABASE=") + baseMySql() +
           QStringLiteral(";");
}

inline std::shared_ptr<platform::db::Connection> abrirMySql() {
    auto conexion = std::make_shared<platform::db::Connection>();
    conexion->open(QStringLiteral("DSN=") + dsnPrueba() + QStringLiteral(";"));
    conexion->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + baseMySql());
    conexion->execute(QStringLiteral("CREATE DATABASE ") + baseMySql() +
                      QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
    conexion->execute(QStringLiteral("USE ") + baseMySql());
    schema::createFamilyDatabase(*conexion);
    return conexion;
}

// A fresh family database open as ConexionPrincipal of a session in company 1, branch 1, with the
// scripted dialogs in place: an SQLite file, or the MySQL test server for Base::MySql.
class ConsultasTest : public ::testing::Test {
protected:
    void abrir(Base base) {
        platform::ErrorState::clear();
        mMainTramvale::ReiniciarSesion();
        if (base == Base::MySql) {
            conexion = abrirMySql();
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
        if (conexion && conexion->dialect() == platform::db::Dialect::MySql)
            conexion->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + baseMySql());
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
    std::shared_ptr<platform::db::Connection> conexion;
    mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    platform::ScriptedDialogService dialogos;
};

// The same tests on SQLite and, when TRAMVALE_TEST_DSN names the test server, on MySQL.
class ConsultasAmbasBases : public ConsultasTest, public ::testing::WithParamInterface<Base> {
protected:
    void SetUp() override {
        if (GetParam() == Base::MySql && dsnPrueba().isEmpty())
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
