#include "data/basDAO.h"

#include "controls/frmMess.h"
#include "data/ConexionPrincipal.h"
#include "data/QuitarClavesForaneas.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QLabel>
#include <memory>
#include <vector>

namespace basDAO {

using platform::VbError;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;
namespace SqlQuote = platform::db::SqlQuote;

namespace {

std::unique_ptr<Recordset> abrirTabla(platform::db::Connection *conexion, const QString &tabla,
                                      CursorType cursor, LockType bloqueo) {
    if (!conexion) data::FaltaObjeto();
    auto rs = std::make_unique<Recordset>();
    rs->open("SELECT * FROM " + tabla, *conexion, cursor, bloqueo);
    return rs;
}

// The file, open for the repair; closed on every path out.
class ArchivoSqlite {
public:
    explicit ArchivoSqlite(const QString &ruta) {
        const int rc = sqlite3_open_v2(ruta.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite hands a handle back even when the open fails; the destructor will not run.
            sqlite3_close(m_db);
            m_db = nullptr;
            throw VbError(platform::db::ErrorCode::ProviderFailure,
                          QStringLiteral("No se puede abrir el archivo ") + ruta);
        }
        sqlite3_busy_timeout(m_db, 15000);
    }
    ~ArchivoSqlite() { sqlite3_close(m_db); }
    ArchivoSqlite(const ArchivoSqlite &) = delete;
    ArchivoSqlite &operator=(const ArchivoSqlite &) = delete;

    void ejecutar(const QString &sql) {
        char *error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            const QString mensaje = QString::fromUtf8(error ? error : "");
            sqlite3_free(error);
            fallo(mensaje);
        }
    }
    long long entero(const char *sql) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK)
            fallo(QString::fromUtf8(sqlite3_errmsg(m_db)));
        const long long valor = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        return valor;
    }
    // Name and CREATE text of every table.
    std::vector<std::pair<QString, QString>> tablas() {
        std::vector<std::pair<QString, QString>> lista;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db,
                               "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND sql IS NOT NULL",
                               -1, &st, nullptr) != SQLITE_OK)
            fallo(QString::fromUtf8(sqlite3_errmsg(m_db)));
        while (sqlite3_step(st) == SQLITE_ROW)
            lista.emplace_back(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                               QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
        sqlite3_finalize(st);
        return lista;
    }

private:
    [[noreturn]] void fallo(const QString &mensaje) {
        const int codigo = m_db ? sqlite3_errcode(m_db) : SQLITE_CANTOPEN;
        throw VbError(codigo == SQLITE_NOTADB ? platform::db::ErrorCode::NotADatabase
                                              : platform::db::ErrorCode::ProviderFailure,
                      mensaje);
    }
    sqlite3 *m_db = nullptr;
};

}  // namespace

bool ExisteCampo(platform::db::Connection *Conexion, const QString &Tabla, const QString &Campo) {
    frmMess::Instancia().Label2->setText("(Chequeando Campo " + Tabla + "." + Campo + ")");
    frmMess::Instancia().Label2->repaint();
    const QString campo = Campo.toLower();
    bool existe = false;
    try {
        auto rs = abrirTabla(Conexion, Tabla, CursorType::Dynamic, LockType::Optimistic);
        for (int i = 0; i < rs->fieldCount() && !existe; ++i) existe = rs->field(i).name().toLower() == campo;
    } catch (const VbError &) {
        platform::ErrorState::clear();
        existe = false;
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return existe;
}

bool ExisteTabla(platform::db::Connection *Conexion, const QString &Tabla) {
    platform::ErrorState::clear();
    try {
        abrirTabla(Conexion, Tabla.toLower(), CursorType::Static, LockType::ReadOnly);
        return true;
    } catch (const VbError &) {
        platform::ErrorState::clear();
        return false;
    }
}

// The stand-in files keep their relations as foreign keys in the table definitions. Only the text
// of the definition changes, which SQLite allows through its writable schema.
void EliminarRelaciones(const QString &Ruta, const QString &) {
    ArchivoSqlite archivo(platform::Paths::resolve(Ruta));
    std::vector<std::pair<QString, QString>> cambios;
    for (const auto &[nombre, sql] : archivo.tablas()) {
        const QString sinRelaciones = data::QuitarClavesForaneas(sql);
        if (sinRelaciones != sql) cambios.emplace_back(nombre, sinRelaciones);
    }
    if (cambios.empty()) return;
    archivo.ejecutar(QStringLiteral("BEGIN"));
    const long long version = archivo.entero("PRAGMA schema_version");
    archivo.ejecutar(QStringLiteral("PRAGMA writable_schema = ON"));
    for (const auto &[nombre, sql] : cambios)
        archivo.ejecutar("UPDATE sqlite_schema SET sql = " + SqlQuote::text(sql) +
                         " WHERE type = 'table' AND name = " + SqlQuote::text(nombre));
    // Other connections to the file read the definitions again.
    archivo.ejecutar("PRAGMA schema_version = " + SqlQuote::number(version + 1));
    archivo.ejecutar(QStringLiteral("PRAGMA writable_schema = OFF"));
    archivo.ejecutar(QStringLiteral("COMMIT"));
}

}  // namespace basDAO
