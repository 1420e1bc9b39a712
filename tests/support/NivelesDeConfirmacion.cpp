#include "support/NivelesDeConfirmacion.h"

#include <sqlite3.h>
#include <mutex>

namespace testsupport {

namespace {

std::mutex candado;
bool activo = false;
std::vector<NivelesDeConfirmacion::Confirmacion> registradas;

// Called after each commit, once its lock is released: reading the connection's settings is allowed.
int alConfirmar(void *, sqlite3 *db, const char *esquema, int paginas) {
    sqlite3_stmt *st = nullptr;
    const QByteArray sql = QByteArray("PRAGMA \"") + esquema + "\".synchronous";
    int nivel = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        nivel = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    {
        const std::lock_guard<std::mutex> guarda(candado);
        if (activo) registradas.push_back({QString::fromUtf8(sqlite3_db_filename(db, esquema)), nivel});
    }
    // This hook takes the place of SQLite's own, which passes the log into the file now and then.
    if (paginas >= 1000) sqlite3_wal_checkpoint_v2(db, esquema, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

// SQLite puts its own hook in place once the extensions have run: ours goes in when the
// connection starts its statements.
int alEmpezar(unsigned, void *, void *sentencia, void *) {
    sqlite3_wal_hook(sqlite3_db_handle(static_cast<sqlite3_stmt *>(sentencia)), alConfirmar, nullptr);
    return SQLITE_OK;
}

int alAbrir(sqlite3 *db, char **, const sqlite3_api_routines *) {
    sqlite3_trace_v2(db, SQLITE_TRACE_STMT, alEmpezar, nullptr);
    return SQLITE_OK;
}

using PuntoDeEntrada = void (*)();

}  // namespace

NivelesDeConfirmacion::NivelesDeConfirmacion() {
    {
        const std::lock_guard<std::mutex> guarda(candado);
        registradas.clear();
        activo = true;
    }
    sqlite3_auto_extension(reinterpret_cast<PuntoDeEntrada>(alAbrir));
}

NivelesDeConfirmacion::~NivelesDeConfirmacion() {
    sqlite3_cancel_auto_extension(reinterpret_cast<PuntoDeEntrada>(alAbrir));
    const std::lock_guard<std::mutex> guarda(candado);
    activo = false;
}

std::vector<NivelesDeConfirmacion::Confirmacion> NivelesDeConfirmacion::confirmaciones() const {
    const std::lock_guard<std::mutex> guarda(candado);
    return registradas;
}

}  // namespace testsupport
