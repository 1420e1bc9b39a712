#pragma once

// A family database of real size for the benchmarks: created from schema/ in a temporary folder,
// filled straight through SQLite (far quicker than row by row through the driver), then opened
// as the session's ConexionPrincipal.
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "session/EstadoSesion.h"

#include <sqlite3.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <functional>
#include <memory>

namespace banco {

inline void ejecutar(sqlite3 *db, const char *sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
}

struct BaseFamilia {
    QTemporaryDir dir;
    std::shared_ptr<platform::db::Connection> conexion = std::make_shared<platform::db::Connection>();

    // `antes` runs on the connection before the rows go in (to drop an index, say); `llenar` gets
    // the file open in one transaction.
    explicit BaseFamilia(const std::function<void(sqlite3 *)> &llenar,
                         const std::function<void(platform::db::Connection &)> &antes = {}) {
        const QString ruta = dir.filePath(QStringLiteral("SS.mdb"));
        schema::createJetDatabase(*conexion, ruta);
        schema::createFamilyDatabase(*conexion);
        if (antes) antes(*conexion);
        conexion->close();
        sqlite3 *db = nullptr;
        sqlite3_open(ruta.toUtf8().constData(), &db);
        // The file's triggers keep money, dates and yes/no in stored form; the rows written here
        // are already in it.
        for (const char *regla : {"jet_round_money", "jet_store_date", "jet_store_bit"})
            sqlite3_create_function(db, regla, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, mismoValor,
                                    nullptr, nullptr);
        ejecutar(db, "BEGIN");
        llenar(db);
        ejecutar(db, "COMMIT");
        sqlite3_close(db);
        conexion->open(schema::jetConnectionText(ruta));
    }

    // The session on this database, in company 1 and branch 1.
    void usar() {
        auto &sesion = mMainTramvale::Sesion();
        sesion.ConexionPrincipal = conexion;
        sesion.TipoBase = QStringLiteral("ACCESS");
        sesion.RutaServidor = dir.path();
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 1;
    }

private:
    static void mismoValor(sqlite3_context *ctx, int, sqlite3_value **argv) {
        sqlite3_result_value(ctx, argv[0]);
    }
};

}  // namespace banco
