#include "platform/db/sqlite/SqliteErrors.h"

#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/jet/JetFunctions.h"
#include "platform/files/WriteAccess.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <initializer_list>

namespace platform::db {

QStringList jetFilesToWrite(const QString &path) {
    QStringList files{path};
    bool missing = false;
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix))
            files << path + suffix;
        else
            missing = true;
    }
    if (missing) files << QFileInfo(path).absolutePath();
    return files;
}

}  // namespace platform::db

namespace platform::db::SqliteErrors {

namespace {

using ErrorTranslation::Limit;

// What SQLite says of its own limits.
const ErrorTranslation::LimitWords kLimitWords[] = {
    {"Expression tree is too large", Limit::TooComplex},
    {"too many SQL variables", Limit::TooManyValues},
    {"too many terms in compound SELECT", Limit::TooManyQueries},
    {"Out of memory", Limit::OutOfMemory},
};

// The column "no such column: pr.x" names; empty for any other message.
QString unknownColumnOf(const QString &message) {
    static const QRegularExpression form(QStringLiteral("^no such column: (\\S+)"));
    const QRegularExpressionMatch m = form.match(message.trimmed());
    return m.hasMatch() ? m.captured(1) : QString();
}

// "UNIQUE constraint failed: T.a, T.b" said in Spanish: the columns are what help.
QString duplicateDetail(const QString &message) {
    const qsizetype colon = message.indexOf(':');
    if (colon < 0) return QStringLiteral("valor repetido");
    return QStringLiteral("valor repetido en ") + message.mid(colon + 1).trimmed();
}

// A file the system does not let this user write is named, with the cause, where SQLite only says
// the database is read-only.
VbError readOnly(sqlite3 *db) {
    const char *file = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (!file || !*file) return ErrorTranslation::error(ErrorTranslation::Failure::ReadOnly);
    // The folder too: the files it refused to make may have been made since by another copy.
    QStringList files = jetFilesToWrite(QString::fromUtf8(file));
    const QString folder = QFileInfo(QString::fromUtf8(file)).absolutePath();
    if (!files.contains(folder)) files << folder;
    const WriteAccess::Refusal refusal = WriteAccess::firstRefusal(files);
    if (refusal.path.isEmpty()) return ErrorTranslation::error(ErrorTranslation::Failure::ReadOnly);
    return VbError(ErrorTranslation::number(ErrorTranslation::Failure::ReadOnly),
                   QStringLiteral("No se puede actualizar la base de datos: ") +
                       WriteAccess::describe(refusal) + QLatin1Char('.'));
}
}  // namespace

void raise(sqlite3 *db, int rc) {
    const int primary = rc & 0xff;
    const QString message =
        db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (const auto failure = failureOf(rc, db ? sqlite3_system_errno(db) : 0)) {
        if (*failure == ErrorTranslation::Failure::ReadOnly) throw readOnly(db);
        throw ErrorTranslation::error(*failure);
    }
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
    if (const QString column = unknownColumnOf(message); !column.isEmpty())
        throw ErrorTranslation::error(ErrorTranslation::Failure::UnknownColumn, column);
    if (message.startsWith(QLatin1String("no such column")))
        throw ErrorTranslation::error(ErrorTranslation::Failure::UnknownColumn);
    if (message.startsWith(QLatin1String("no such table")))
        throw VbError(ErrorCode::CannotPrepare,
                      QStringLiteral("No se encuentra la tabla o consulta de entrada. (%1)").arg(message));
    // A limit of the engine's own is no syntax error: told by its cause.
    if (primary == SQLITE_ERROR && !ErrorTranslation::isEngineLimit(message, kLimitWords))
        throw VbError(ErrorCode::CannotPrepare,
                      QStringLiteral("Error de sintaxis en la instrucción SQL. (%1)").arg(message));
    if (primary == SQLITE_ERROR)
        throw VbError(ErrorCode::CannotPrepare, ErrorTranslation::engineCause(message, kLimitWords));
    throw VbError(ErrorCode::ProviderFailure, ErrorTranslation::engineCause(message, kLimitWords));
}

std::optional<ErrorTranslation::Failure> failureOf(int resultCode, int systemErrno) {
    using ErrorTranslation::Failure;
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

}  // namespace platform::db::SqliteErrors
