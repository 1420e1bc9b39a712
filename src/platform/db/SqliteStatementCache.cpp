/*
 * Holds idle prepared statements by SQL text: take hands one over and forgets it, keep stores it
 * at the front or finalizes it.
 */
#include "platform/db/SqliteStatementCache.h"

#include <sqlite3.h>

namespace platform::db {

sqlite3_stmt *SqliteStatementCache::take(const QString &sql) {
    const auto found = m_index.constFind(sql);
    if (found == m_index.constEnd()) return nullptr;
    sqlite3_stmt *st = (*found)->second;
    m_recent.erase(*found);
    m_index.erase(found);
    return st;
}

void SqliteStatementCache::keep(const QString &sql, sqlite3_stmt *st) {
    // When the text is already held, the stored statement stays and the newcomer is finalized.
    if (m_capacity <= 0 || m_index.contains(sql)) {
        sqlite3_finalize(st);
        return;
    }
    if (m_index.size() >= m_capacity) {
        sqlite3_finalize(m_recent.back().second);
        // The key is read from the list's last entry, so this must precede pop_back.
        m_index.remove(m_recent.back().first);
        m_recent.pop_back();
    }
    m_recent.emplace_front(sql, st);
    m_index.insert(sql, m_recent.begin());
}

void SqliteStatementCache::clear() {
    for (const Entry &entry : m_recent) sqlite3_finalize(entry.second);
    m_recent.clear();
    m_index.clear();
}

}  // namespace platform::db
