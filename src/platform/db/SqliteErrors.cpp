#include "platform/db/SqliteErrors.h"

#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>

namespace platform::db::SqliteErrors {

namespace {
// A failing Jet function writes "<number>|<description>" as its SQLite error text.
constexpr QChar kSeparator = '|';
}  // namespace

QString functionError(long number, const QString &description) {
    return QString::number(number) + kSeparator + description;
}

void raise(sqlite3 *db, int rc) {
    const int primary = rc & 0xff;
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    switch (primary) {
        case SQLITE_CONSTRAINT:
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY ||
                rc == SQLITE_CONSTRAINT_ROWID)
                throw VbError(ErrorCode::DuplicateKey, ErrorCode::duplicateKeyDescription(message));
            throw VbError(ErrorCode::ProviderFailure,
                          QStringLiteral("No se pudo guardar el registro: %1").arg(message));
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            throw VbError(ErrorCode::NotADatabase,
                          QStringLiteral("No se reconoce el formato de la base de datos."));
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw VbError(ErrorCode::FileLocked,
                          QStringLiteral("No se pudo bloquear el archivo: otro usuario lo está usando."));
        case SQLITE_CANTOPEN:
            throw VbError(ErrorCode::ProviderFailure,
                          QStringLiteral("No se pudo abrir el archivo de base de datos."));
        case SQLITE_READONLY:
            throw VbError(ErrorCode::ProviderFailure,
                          QStringLiteral("No se puede actualizar. Base de datos u objeto de sólo lectura."));
        default:
            break;
    }
    const qsizetype bar = message.indexOf(kSeparator);
    bool numbered = false;
    const long number = bar > 0 ? message.left(bar).toLong(&numbered) : 0;
    if (numbered) throw VbError(number, message.mid(bar + 1));
    if (message.startsWith(QLatin1String("no such column")))
        throw VbError(
            ErrorCode::NoSuchColumnOrTable,
            QStringLiteral("No se han especificado valores para algunos de los parámetros requeridos. (%1)")
                .arg(message));
    if (message.startsWith(QLatin1String("no such table")))
        throw VbError(ErrorCode::CannotPrepare,
                      QStringLiteral("No se encuentra la tabla o consulta de entrada. (%1)").arg(message));
    if (primary == SQLITE_ERROR)
        throw VbError(ErrorCode::CannotPrepare,
                      QStringLiteral("Error de sintaxis en la instrucción SQL. (%1)").arg(message));
    throw VbError(ErrorCode::ProviderFailure, message);
}

}  // namespace platform::db::SqliteErrors
