#include "platform/db/sqlite/SqliteDriver.h"

#include <sqlite3.h>
#include <QByteArray>

namespace platform::db {

namespace {

std::optional<long long> pragmaValue(sqlite3 *db, const char *pragma) {
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<long long> value;
    if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
}

}  // namespace

std::optional<int> SqliteDriver::pageCache() {
    if (!m_db) return std::nullopt;
    const std::optional<long long> size = pragmaValue(m_db, "PRAGMA cache_size");
    return size ? std::optional<int>(int(*size)) : std::nullopt;
}

bool SqliteDriver::fileLargerThanCache(int size, int kib) {
    if (!m_db) return false;
    const std::optional<long long> pages = pragmaValue(m_db, "PRAGMA main.page_count");
    const std::optional<long long> pageSize = pragmaValue(m_db, "PRAGMA main.page_size");
    if (!pages || !pageSize) return false;
    // SQLite takes a negative size as KiB and a positive one as pages: -2000 is 2,048,000 bytes,
    // as is 500 with pages of 4096. Widening before the negation keeps the smallest int from
    // overflowing.
    const long long cacheBytes = size < 0 ? -static_cast<long long>(size) * 1024 : size * *pageSize;
    return cacheBytes > static_cast<long long>(kib) * 1024 && *pages * *pageSize > cacheBytes;
}

// A memory bound only: a failure to set it changes nothing the program reads or writes.
void SqliteDriver::setPageCache(int size) {
    if (!m_db) return;
    sqlite3_exec(m_db, QByteArray("PRAGMA cache_size=" + QByteArray::number(size)).constData(), nullptr,
                 nullptr, nullptr);
}

}  // namespace platform::db
