/*
 * Reaches SQLite beneath the program in three ways: a SqliteFile made for one call on a path, a
 * bare handle that ClienteSqlite owns, and the handle of the program's own connection. Both column
 * reads go through columnaDe, and the failures raised here carry SQLite's message in a VbError
 * numbered -1.
 */
#include "support/SqliteDirecto.h"

#include "platform/db/Connection.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/db/sqlite/SqliteFile.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>

namespace testsupport {

namespace {

QStringList columnaDe(sqlite3 *db, const QString &sql, int columna) {
    QStringList filas;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw platform::VbError(-1, QString::fromUtf8(sqlite3_errmsg(db)));
    int rc;
    // A NULL comes as a null pointer, which fromUtf8 makes a null QString, so its row still counts
    // in the list.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        filas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, columna)));
    // A step that failed would leave part of the rows passing for all of them.
    if (rc != SQLITE_DONE) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        throw platform::VbError(-1, error);
    }
    sqlite3_finalize(st);
    return filas;
}

platform::db::SqliteDriver &sqlite(platform::db::Connection &conexion) {
    // The reference cast throws std::bad_cast when the driver is not the SQLite one; esSqlite is
    // the question to ask first.
    return dynamic_cast<platform::db::SqliteDriver &>(conexion.driver());
}

}  // namespace

void ejecutarEnArchivo(const QString &ruta, const QString &sql) {
    platform::db::SqliteFile(ruta).execute(sql);
}

long long enteroEnArchivo(const QString &ruta, const QString &sql) {
    return platform::db::SqliteFile(ruta).integer(sql.toUtf8().constData());
}

ClienteSqlite::ClienteSqlite(const QString &ruta) {
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database. A failed
    // open can still leave a handle to close, and the null m_db is what abierto() reports.
    if (sqlite3_open_v2(ruta.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

ClienteSqlite::~ClienteSqlite() {
    sqlite3_close(m_db);
}

QStringList ClienteSqlite::columna(const QString &sql, int columna) {
    return columnaDe(m_db, sql, columna);
}

QString ClienteSqlite::errorAlPreparar(const QString &sql) {
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr);
    // After a failed prepare st is null and finalizing it does nothing, so the message read next
    // is still the prepare's.
    sqlite3_finalize(st);
    return rc == SQLITE_OK ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
}

bool esSqlite(platform::db::Connection &conexion) {
    return dynamic_cast<platform::db::SqliteDriver *>(&conexion.driver()) != nullptr;
}

void ejecutarEnConexion(platform::db::Connection &conexion, const QString &sql) {
    sqlite3 *db = sqlite(conexion).handle();
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw platform::VbError(-1, QString::fromUtf8(sqlite3_errmsg(db)));
}

QStringList columnaEnConexion(platform::db::Connection &conexion, const QString &sql, int columna) {
    return columnaDe(sqlite(conexion).handle(), sql, columna);
}

void esperaDeOcupado(platform::db::Connection &conexion, int milisegundos) {
    sqlite(conexion).setBusyTimeout(milisegundos);
}

}  // namespace testsupport
