#pragma once

#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace datostest {

enum class Base { Jet, MySql };

inline const char *nombreBase(const ::testing::TestParamInfo<Base> &info) {
    return info.param == Base::Jet ? "Jet" : "MySql";
}

// How the caller holds the transaction the work runs in.
enum class Exterior { Ninguna, DeLaConexion, SentenciaBegin };

// One connection, no session, to a fresh database: an SQLite file, or its own database on the MySQL
// test server (skipped without one).
class ConexionAmbasBases : public ::testing::TestWithParam<Base> {
protected:
    void SetUp() override {
        if (GetParam() == Base::MySql) {
            if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
            baseMySql = std::make_unique<testsupport::OdbcTestDatabase>();
            conexion.open(baseMySql->databaseText());
        } else {
            schema::createJetDatabase(conexion, dir.file(QStringLiteral("SS.mdb")));
        }
    }
    void empezar(Exterior e) {
        if (e == Exterior::DeLaConexion) conexion.beginTrans();
        if (e == Exterior::SentenciaBegin) conexion.execute("BEGIN");
    }
    void terminar(Exterior e, bool confirmar) {
        if (e == Exterior::DeLaConexion) confirmar ? conexion.commitTrans() : conexion.rollbackTrans();
        if (e == Exterior::SentenciaBegin) conexion.execute(confirmar ? "COMMIT" : "ROLLBACK");
    }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::OdbcTestDatabase> baseMySql;
    platform::db::Connection conexion;
};

}  // namespace datostest
