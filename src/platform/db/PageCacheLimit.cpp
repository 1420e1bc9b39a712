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

std::optional<int> cacheSize(sqlite3 *db) {
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA cache_size", -1, &st, nullptr) != SQLITE_OK) return std::nullopt;
    std::optional<int> size;
    if (sqlite3_step(st) == SQLITE_ROW) size = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return size;
}

// A memory bound only: a failure to set it changes nothing the program reads or writes.
void setCacheSize(sqlite3 *db, int size) {
    sqlite3_exec(db, QByteArray("PRAGMA cache_size=" + QByteArray::number(size)).constData(), nullptr,
                 nullptr, nullptr);
}

}  // namespace

PageCacheLimit::PageCacheLimit(Connection &connection, int kib) : m_connection(connection) {
    sqlite3 *db = jetHandle(connection);
    if (!db) return;
    m_before = cacheSize(db);
    if (!m_before) return;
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
