#pragma once

#include "platform/db/Durability.h"

#include <QString>

struct sqlite3;

namespace platform::db {

// How long a statement waits for another program's lock before failing with 3050. Eight copies
// saving vouchers at once on a busy machine can keep one waiting for many seconds: each commit
// waits for the disk while it holds the lock.
constexpr int kLockWaitMs = 30000;

// Makes `db` wait up to `milliseconds` for another program's lock. SQLite's own wait sleeps longer
// and longer between tries (up to 100 ms), so under steady contention a copy that has waited long
// keeps losing the lock to copies that only just asked; here every waiter tries again after a
// short, uneven pause, however long it has waited.
void waitForLocks(sqlite3 *db, int milliseconds = kLockWaitMs);

// The statement that gives the file attached as `schema` that durability.
QString durabilityPragma(Durability durability, const QString &schema = QStringLiteral("main"));

}  // namespace platform::db
