#include "platform/db/SqliteErrors.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/JetFunctions.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>
#include <cerrno>
#include <initializer_list>

namespace platform::db::SqliteErrors {

namespace {
// "UNIQUE constraint failed: T.a, T.b" said in Spanish: the columns are what help.
QString duplicateDetail(const QString &message) {
    const qsizetype colon = message.indexOf(':');
    if (colon < 0) return QStringLiteral("valor repetido");
    return QStringLiteral("valor repetido en ") + message.mid(colon + 1).trimmed();
}
}  // namespace

void raise(sqlite3 *db, int rc) {
    const int primary = rc & 0xff;
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (const auto failure = ErrorTranslation::fromSqlite(rc, db ? sqlite3_system_errno(db) : 0))
        throw ErrorTranslation::error(*failure);
    switch (primary) {
        case SQLITE_CONSTRAINT:
            if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY ||
                rc == SQLITE_CONSTRAINT_ROWID)
                throw VbError(ErrorCode::DuplicateKey,
                              ErrorCode::duplicateKeyDescription(duplicateDetail(message)));
            throw VbError(ErrorCode::ProviderFailure,
                          QStringLiteral("No se pudo guardar el registro: %1").arg(message));
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            throw VbError(ErrorCode::NotADatabase,
                          QStringLiteral("No se reconoce el formato de la base de datos."));
        case SQLITE_CANTOPEN:
            throw VbError(ErrorCode::ProviderFailure,
                          QStringLiteral("No se pudo abrir el archivo de base de datos."));
        default:
            break;
    }
    if (std::optional<VbError> failed = fromFunctionError(message)) throw *failed;
    if (const auto failure = ErrorTranslation::fromSqliteMessage(message))
        throw ErrorTranslation::error(*failure, message);
    if (message.startsWith(QLatin1String("no such table")))
        throw VbError(ErrorCode::CannotPrepare,
                      QStringLiteral("No se encuentra la tabla o consulta de entrada. (%1)").arg(message));
    if (primary == SQLITE_ERROR)
        throw VbError(ErrorCode::CannotPrepare,
                      QStringLiteral("Error de sintaxis en la instrucción SQL. (%1)").arg(message));
    throw VbError(ErrorCode::ProviderFailure, message);
}

}  // namespace platform::db::SqliteErrors

namespace platform::db::ErrorTranslation {

std::optional<Failure> fromSqlite(int resultCode, int systemErrno) {
    // Primary or extended result codes.
    static const struct {
        Failure failure;
        std::initializer_list<int> codes;
    } kCodes[] = {
        {Failure::DiskFull, {SQLITE_FULL}},
        {Failure::ReadOnly, {SQLITE_READONLY}},
        {Failure::DataTooLong, {SQLITE_TOOBIG}},
        {Failure::FileLocked, {SQLITE_BUSY, SQLITE_LOCKED}},
    };
    // A write the system refused for want of room, or because the file may grow no further, is a
    // full disk whatever code SQLite gave it.
    // A write the disk did not take is a full disk (or a file at its size limit) nearly always; the
    // system's error number is not to be trusted by then, as SQLite has made other calls since.
    if (resultCode == SQLITE_IOERR_WRITE) return Failure::DiskFull;
    if ((resultCode & 0xff) == SQLITE_IOERR &&
        (systemErrno == ENOSPC || systemErrno == EFBIG || systemErrno == EDQUOT))
        return Failure::DiskFull;
    for (const auto &row : kCodes)
        for (int code : row.codes)
            if (resultCode == code || (resultCode & 0xff) == code) return row.failure;
    return std::nullopt;
}

std::optional<Failure> fromSqliteMessage(const QString &message) {
    if (message.startsWith(QLatin1String("no such column"))) return Failure::UnknownColumn;
    return std::nullopt;
}

}  // namespace platform::db::ErrorTranslation
