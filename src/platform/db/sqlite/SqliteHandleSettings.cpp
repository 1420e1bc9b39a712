#include "platform/db/sqlite/SqliteHandleSettings.h"

#include "platform/db/LockWait.h"

#include <sqlite3.h>
#include <QRandomGenerator>
#include <chrono>
#include <cstdint>
#include <thread>

namespace platform::db {

namespace {

// `limit` is the connection's own bound in ms, or null for the program's.
int waitAgain(void *limit, int attempts) {
    const int ms = limit ? int(reinterpret_cast<std::intptr_t>(limit)) : LockWait::limitMs();
    const std::chrono::microseconds nap(QRandomGenerator::global()->bounded(200, 1500));
    if (LockWait::Statement *statement = LockWait::Statement::current()) {
        // One clock for the whole statement: SQLite starts counting again at every lock it meets.
        if (!statement->again(ms)) return 0;
        statement->pause(nap);
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    // One wait at a time per thread: a connection is used by one thread at a time.
    thread_local Clock::time_point since;
    const Clock::time_point now = Clock::now();
    if (attempts == 0) since = now;
    if (now - since >= std::chrono::milliseconds(ms)) return 0;
    std::this_thread::sleep_for(nap);
    return 1;
}

}  // namespace

void waitForLocks(sqlite3 *db, int milliseconds) {
    if (milliseconds <= 0) {
        sqlite3_busy_handler(db, nullptr, nullptr);
        return;
    }
    // The usual bound is the program's, which a test may shorten; any other is the connection's own.
    void *limit =
        milliseconds == kLockWaitMs ? nullptr : reinterpret_cast<void *>(std::intptr_t(milliseconds));
    sqlite3_busy_handler(db, waitAgain, limit);
}

QString durabilityPragma(Durability durability, const QString &schema) {
    // NORMAL, not OFF, for scratch: with the write-ahead log it never leaves a damaged file.
    return QStringLiteral("PRAGMA %1.synchronous=%2")
        .arg(schema, durability == Durability::Full ? QLatin1String("FULL") : QLatin1String("NORMAL"));
}

}  // namespace platform::db
