#pragma once

// A session on a scratch family database of either kind, for the benchmarks that measure both: a
// Jet file in a temporary folder, or a database of its own on the MySQL test server named by
// TRAMVALE_TEST_DSN (dropped at the end), with its per-user temporary database beside it.
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "session/EstadoSesion.h"
#include "support/InsercionEnLotes.h"

#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace baseambas {

inline bool hayServidor() {
    return !qEnvironmentVariableIsEmpty("TRAMVALE_TEST_DSN");
}

using testsupport::insertarEnLotes;

class Base {
public:
    // `nombre` names the database on the server; `cargar` fills it before the session uses it.
    Base(bool mySql, const char *nombre, const std::function<void(platform::db::Connection &)> &cargar)
        : m_nombre(QString::fromLatin1(nombre)), m_mySql(mySql) {
        mMainTramvale::ReiniciarSesion();
        mMainTramvale::EstadoSesion &s = mMainTramvale::Sesion();
        m_conexion = std::make_shared<platform::db::Connection>();
        if (mySql) {
            const QString dsn = qEnvironmentVariable("TRAMVALE_TEST_DSN");
            m_conexion->open(QStringLiteral("DSN=") + dsn + ';');
            m_conexion->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_nombre);
            m_conexion->execute(QStringLiteral("CREATE DATABASE ") + m_nombre +
                                QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
            m_conexion->execute(QStringLiteral("USE ") + m_nombre);
            s.TipoBase = QStringLiteral("MYSQL");
            s.NombreDSN = dsn;
        } else {
            schema::createJetDatabase(*m_conexion, m_dir.filePath("SS.mdb"));
            s.TipoBase = QStringLiteral("ACCESS");
        }
        schema::createFamilyDatabase(*m_conexion);
        cargar(*m_conexion);
        s.ConexionPrincipal = m_conexion;
        s.EmpresaActual = 1;
        s.SucursalActual = 1;
        s.RutaBaseTemporal = m_dir.filePath("Temporal.mdb");
        schema::createTemporalTemplate(s.RutaBaseTemporal);
    }
    ~Base() {
        if (m_mySql) m_conexion->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_nombre);
        mMainTramvale::ReiniciarSesion();
    }

    platform::db::Connection &conexion() { return *m_conexion; }

private:
    QTemporaryDir m_dir;
    QString m_nombre;
    std::shared_ptr<platform::db::Connection> m_conexion;
    bool m_mySql = false;
};

}  // namespace baseambas
