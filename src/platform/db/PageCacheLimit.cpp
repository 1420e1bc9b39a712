#include "platform/db/PageCacheLimit.h"

#include "platform/db/Connection.h"
#include "platform/db/SqliteDriver.h"

#include <sqlite3.h>
#include <QByteArray>

namespace platform::db {

namespace {

sqlite3 *jetHandle(Connection &connection) {
    if (!connection.isOpen()) return nullptr;
    auto *sqlite = dynamic_cast<SqliteDriver *>(&connection.driver());
    return sqlite ? sqlite->handle() : nullptr;
}

std::optional<long long> pragmaValue(sqlite3 *db, const char *pragma) {
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, pragma, -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<long long> value;
    if (sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return value;
}

std::optional<int> cacheSize(sqlite3 *db) {
    const std::optional<long long> size = pragmaValue(db, "PRAGMA cache_size");
    return size ? std::optional<int>(int(*size)) : std::nullopt;
}

// Whether the main file holds more than a cache of `size` (SQLite's cache_size: pages, or KiB when
// negative) keeps, and that cache more than `kib`.
bool fileLargerThanCache(sqlite3 *db, int size, int kib) {
    const std::optional<long long> pages = pragmaValue(db, "PRAGMA main.page_count");
    const std::optional<long long> pageSize = pragmaValue(db, "PRAGMA main.page_size");
    if (!pages || !pageSize) return false;
    const long long cacheBytes = size < 0 ? -static_cast<long long>(size) * 1024 : size * *pageSize;
    return cacheBytes > static_cast<long long>(kib) * 1024 && *pages * *pageSize > cacheBytes;
}

// A memory bound only: a failure to set it changes nothing the program reads or writes.
void setCacheSize(sqlite3 *db, int size) {
    sqlite3_exec(db, QByteArray("PRAGMA cache_size=" + QByteArray::number(size)).constData(), nullptr,
                 nullptr, nullptr);
}

}  // namespace

PageCacheLimit::PageCacheLimit(Connection &connection, int kib, When when) : m_connection(connection) {
    sqlite3 *db = jetHandle(connection);
    if (!db) return;
    m_before = cacheSize(db);
    if (!m_before) return;
    if (when == When::FileLargerThanCache && !fileLargerThanCache(db, *m_before, kib)) {
        m_before.reset();
        return;
    }
    m_driver = &connection.driver();
    setCacheSize(db, -kib);
}

PageCacheLimit::~PageCacheLimit() {
    if (!m_before || !m_connection.isOpen() || &m_connection.driver() != m_driver) return;
    if (sqlite3 *db = jetHandle(m_connection)) setCacheSize(db, *m_before);
}

void PageCacheLimit::set(Connection &connection, int kib) {
    if (sqlite3 *db = jetHandle(connection)) setCacheSize(db, -kib);
}

}  // namespace platform::db
