#pragma once

#include "platform/runtime/ErrorState.h"

#include <QString>
#include <optional>

// The one table from the engines' own failures (the MySQL server's numbers here, SQLite's result
// codes beside its driver) to the number Jet gave for the same condition and the Spanish text the
// user reads. The engines'
// English never reaches a message for these conditions.
namespace platform::db::ErrorTranslation {

enum class Failure {
    DiskFull,         // no room left for the file (or the file may grow no more)
    ReadOnly,         // the file or the server takes no writes
    DataTooLong,      // a text that does not fit its column
    NumericOverflow,  // a number outside its column's range
    FileLocked,       // another program held the file's write lock for the whole wait
    RecordLocked,     // another session held the rows for the whole wait
    Deadlock,         // two sessions waited for each other; the server undid this one's transaction
    ConnectionLost,   // the server went away in the middle of a transaction
    UnknownColumn,    // a statement names a column its tables do not have
};

// Jet's number for the condition.
long number(Failure failure);
// The Spanish text: what happened and what to do.
QString text(Failure failure);
VbError error(Failure failure);
// The same with what the engine said of it: an unknown column is named in the text.
VbError error(Failure failure, const QString &engineMessage);

// The condition of a SQLite result code (extended codes too), beside the SQLite driver (SqliteErrors.cpp);
// `systemErrno` is the operating system's error of the last file operation, which tells a full disk from
// other write failures.
std::optional<Failure> fromSqlite(int resultCode, int systemErrno = 0);
// The condition of a MySQL server error number or ODBC state.
std::optional<Failure> fromMySql(long serverNumber, const QString &sqlState);
// A failure the table has no condition for, told by the engine's own message, after the Spanish
// words the layer has for it ("División por cero. (Division by 0)"); a message the engine left
// empty is said so. Never a bare failure.
QString engineCause(const QString &engineMessage);
// Whether the message tells a limit or refusal the layer has Spanish words for.
bool isEngineLimit(const QString &engineMessage);

// The condition of SQLite's message for a statement it could not prepare.
std::optional<Failure> fromSqliteMessage(const QString &message);

}  // namespace platform::db::ErrorTranslation
