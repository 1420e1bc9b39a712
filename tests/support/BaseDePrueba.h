#pragma once

#include "platform/db/DriverFactory.h"
#include "support/OdbcTestDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QString>
#include <memory>
#include <string>

namespace testsupport {

// The two engines a test of both databases runs on.
enum class Motor { Jet, MySql };

// The name of a test's instance on each engine.
inline std::string nombreDeMotor(const ::testing::TestParamInfo<Motor> &info) {
    return info.param == Motor::Jet ? "Jet" : "MySql";
}

// An empty database for one test: an SQLite file standing in for a Jet one, or a database of its
// own on the MySQL test server (only where OdbcTestDatabase::available()).
class BaseDePrueba {
public:
    explicit BaseDePrueba(Motor motor) : m_motor(motor) {
        if (motor == Motor::MySql) {
            m_servidor = std::make_unique<OdbcTestDatabase>();
            m_texto = m_servidor->databaseText();
        } else {
            const QString ruta = m_carpeta.file(QStringLiteral("SS.mdb"));
            platform::db::createJetDatabase(ruta);
            m_texto = platform::db::jetConnectionText(ruta);
        }
    }

    // The connection text that opens it; every connection opened with it sees the same rows.
    const QString &texto() const { return m_texto; }
    // Of a statement written for each engine, the one of this base.
    QString segun(const QString &jet, const QString &mySql) const {
        return m_motor == Motor::Jet ? jet : mySql;
    }

private:
    Motor m_motor;
    TempDir m_carpeta;
    std::unique_ptr<OdbcTestDatabase> m_servidor;
    QString m_texto;
};

}  // namespace testsupport
