/*
 * Lends out prepared statements by their text and takes them back, so that a repeated text need
 * not be prepared again. The list keeps the order of use and the hash points into it, so both must
 * change together. take marks an entry as lent; keep clears the mark or adds the statement.
 */
#include "platform/db/sqlite/SqliteStatementCache.h"

#include <sqlite3.h>

namespace platform::db {

SqliteStatementCache::Position SqliteStatementCache::find(const QString &sql) {
    if (!m_recent.empty() && m_recent.front().sql == sql) return m_recent.begin();
    const auto found = m_index.constFind(sql);
    return found == m_index.constEnd() ? m_recent.end() : *found;
}

sqlite3_stmt *SqliteStatementCache::take(const QString &sql, SqliteWrites *writes) {
    const Position at = find(sql);
    if (at == m_recent.end() || at->taken) return nullptr;
    at->taken = true;
    if (writes) *writes = std::move(at->writes);
    // splice moves the node itself, so the position held in m_index stays valid.
    m_recent.splice(m_recent.begin(), m_recent, at);
    return at->st;
}

void SqliteStatementCache::keep(const QString &sql, sqlite3_stmt *st, SqliteWrites writes) {
    if (!m_recent.empty() && m_recent.front().st == st) {
        m_recent.front().taken = false;
        m_recent.front().writes = std::move(writes);
        return;
    }
    if (const Position at = find(sql); at != m_recent.end()) {
        if (at->st == st) {
            at->taken = false;
            at->writes = std::move(writes);
        } else {
            sqlite3_finalize(st);
        }
        return;
    }
    if (m_index.size() >= m_capacity) {
        // Lent statements at the tail are passed over, as their callers still use them; if all are
        // lent, the new one is finalized.
        auto last = m_recent.end();
        while (last != m_recent.begin() && std::prev(last)->taken) --last;
        if (last == m_recent.begin()) {
            sqlite3_finalize(st);
            return;
        }
        --last;
        sqlite3_finalize(last->st);
        m_index.remove(last->sql);
        m_recent.erase(last);
    }
    m_recent.push_front({sql, st, false, std::move(writes)});
    m_index.insert(sql, m_recent.begin());
}

void SqliteStatementCache::clear() {
    // A lent statement is forgotten here, so a later keep adds it as new.
    for (const Entry &entry : m_recent)
        if (!entry.taken) sqlite3_finalize(entry.st);
    m_recent.clear();
    m_index.clear();
}

}  // namespace platform::db
