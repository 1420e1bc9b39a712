/*
 * Keeps prepared statements by SQL text, the latest used first, and gives up the last one beyond
 * the capacity. m_kept owns them and m_index points into that list, so adding or removing must
 * touch both. A returned reference holds until its statement is evicted, forgotten or cleared.
 */
#include "platform/db/OdbcStatementCache.h"

#include "platform/db/OdbcStatement.h"

namespace platform::db::odbc {

namespace {
// Texts remembered between two clearings; statements with values in their text rarely repeat.
constexpr qsizetype kSeenKept = 512;
}  // namespace

StatementCache::StatementCache(size_t capacity) : m_capacity(capacity) {}

StatementCache::~StatementCache() = default;

Statement &StatementCache::prepared(SQLHDBC connection, TextForm text, const QString &sql) {
    const auto found = m_index.constFind(sql);
    // A hit ignores `connection` and `text`: the SQL alone is the key.
    if (found != m_index.constEnd()) {
        m_kept.splice(m_kept.begin(), m_kept, *found);
        return *m_kept.front().second;
    }
    auto statement = std::make_unique<Statement>(connection, text);
    statement->prepare(sql);
    m_kept.emplace_front(sql, std::move(statement));
    m_index.insert(sql, m_kept.begin());
    if (m_kept.size() > m_capacity) {
        // The key lives in the entry about to go, so the index is cleaned first.
        m_index.remove(m_kept.back().first);
        m_kept.pop_back();
    }
    return *m_kept.front().second;
}

bool StatementCache::holds(const QString &sql) const {
    return m_index.contains(sql);
}

bool StatementCache::seen(const QString &sql) {
    if (m_seen.contains(sql)) return true;
    // At 512 texts the whole set goes, so older ones count as new again.
    if (m_seen.size() >= kSeenKept) m_seen.clear();
    m_seen.insert(sql);
    return false;
}

void StatementCache::forget(const QString &sql) {
    const auto found = m_index.constFind(sql);
    if (found == m_index.constEnd()) return;
    m_kept.erase(*found);
    m_index.erase(found);
}

void StatementCache::clear() {
    m_index.clear();
    m_kept.clear();
    m_seen.clear();
}

}  // namespace platform::db::odbc
