#pragma once

// What the benchmarks over a family database of real size share: the file made from schema/ in a
// temporary folder, filled straight through SQLite (the loading is not what they measure), then
// opened as the program opens it and put in the session.
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "session/EstadoSesion.h"

#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <memory>

namespace basegrande {

inline void ejecutar(sqlite3 *db, const char *sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

// Runs the statement once per i in [0, n), binding the integers `valores(i)` in order.
template <typename Valores>
void insertar(sqlite3 *db, const char *sql, int n, Valores valores) {
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
    for (int i = 0; i < n; ++i) {
        int columna = 1;
        for (const long long v : valores(i)) sqlite3_bind_int64(st, columna++, v);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// The family database, emptied of nothing but the indexes `antes` drops, with the rows `cargar`
// writes in one transaction, then analysed.
class Base {
public:
    using Carga = std::function<void(sqlite3 *)>;
    explicit Base(const Carga &cargar, const std::function<void(platform::db::Connection &)> &antes = {}) {
        const QString ruta = m_dir.filePath(QStringLiteral("SS.mdb"));
        schema::createJetDatabase(*m_conexion, ruta);
        schema::createFamilyDatabase(*m_conexion);
        if (antes) antes(*m_conexion);
        m_conexion->close();
        sqlite3 *db = nullptr;
        sqlite3_open(ruta.toUtf8().constData(), &db);
        ejecutar(db, "BEGIN");
        cargar(db);
        ejecutar(db, "COMMIT");
        ejecutar(db, "ANALYZE");
        sqlite3_close(db);
        m_conexion->open(schema::jetConnectionText(ruta));
    }

    // The session works on this database, in company 1, branch 1.
    void usar() {
        auto &sesion = mMainTramvale::Sesion();
        sesion.ConexionPrincipal = m_conexion;
        sesion.TipoBase = QStringLiteral("ACCESS");
        sesion.RutaServidor = m_dir.path();
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 1;
        sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
    }

    // A file beside the database, in the same temporary folder.
    QString archivo(const QString &nombre) const { return m_dir.filePath(nombre); }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<platform::db::Connection> m_conexion = std::make_shared<platform::db::Connection>();
};

}  // namespace basegrande
