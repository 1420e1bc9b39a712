#pragma once

#include <QString>

struct sqlite3;

// The one place where SQLite's failures become the error numbers the system tests.
namespace platform::db::SqliteErrors {

// Throws VbError for the result code `rc` of an operation on `db`.
[[noreturn]] void raise(sqlite3 *db, int rc);

}  // namespace platform::db::SqliteErrors
