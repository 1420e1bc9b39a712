#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// The one place where SQLite's failures become the error numbers the system tests.
namespace platform::db::SqliteErrors {

// Throws VbError for the result code `rc` of an operation on `db`.
[[noreturn]] void raise(sqlite3 *db, int rc);

// The files SQLite must write for the database at `path`: the file, its -wal and -shm files, and
// its folder while one of them is still to be made there.
QStringList filesToWrite(const QString &path);

}  // namespace platform::db::SqliteErrors
