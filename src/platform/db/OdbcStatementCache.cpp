#include "platform/db/OdbcStatementCache.h"

#include "platform/db/OdbcStatement.h"

#include <algorithm>

namespace platform::db::odbc {

namespace {
// Texts remembered between two clearings; statements with values in their text rarely repeat.
constexpr qsizetype kSeenKept = 512;
}  // namespace

StatementCache::StatementCache(size_t capacity) : m_capacity(capacity) {}

StatementCache::~StatementCache() = default;

Statement &StatementCache::prepared(SQLHDBC connection, const QString &sql) {
    auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const auto &p) { return p.first == sql; });
    if (kept != m_kept.end()) {
        m_kept.splice(m_kept.begin(), m_kept, kept);
        return *m_kept.front().second;
    }
    auto statement = std::make_unique<Statement>(connection);
    statement->prepare(sql);
    m_kept.emplace_front(sql, std::move(statement));
    if (m_kept.size() > m_capacity) m_kept.pop_back();
    return *m_kept.front().second;
}

bool StatementCache::holds(const QString &sql) const {
    return std::any_of(m_kept.begin(), m_kept.end(), [&](const auto &p) { return p.first == sql; });
}

bool StatementCache::seen(const QString &sql) {
    if (m_seen.contains(sql)) return true;
    if (m_seen.size() >= kSeenKept) m_seen.clear();
    m_seen.insert(sql);
    return false;
}

void StatementCache::forget(const QString &sql) {
    m_kept.remove_if([&](const auto &p) { return p.first == sql; });
}

void StatementCache::clear() {
    m_kept.clear();
    m_seen.clear();
}

}  // namespace platform::db::odbc
