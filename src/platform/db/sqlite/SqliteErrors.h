#pragma once

#include "platform/db/ErrorTranslation.h"

#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

// The one place where SQLite's failures become the error numbers the system tests.
namespace platform::db::SqliteErrors {

// Throws VbError for the result code `rc` of an operation on `db`.
[[noreturn]] void raise(sqlite3 *db, int rc);

// The condition of a SQLite result code (extended codes too); `systemErrno` is the operating
// system's error of the last file operation, which tells a full disk from other write failures.
std::optional<ErrorTranslation::Failure> failureOf(int resultCode, int systemErrno = 0);

}  // namespace platform::db::SqliteErrors
