/*
 * Keeps prepared statements by their text, each made when first asked for and owned by the cache.
 * A reference from prepared() lasts only until its entry is evicted, forgotten or cleared.
 */
#include "platform/db/odbc/OdbcStatementCache.h"

#include "platform/db/odbc/OdbcStatement.h"

namespace platform::db::odbc {

StatementCache::StatementCache(qsizetype limit, qsizetype seenLimit) : m_kept(limit), m_seen(seenLimit) {}

// Defined here, where Statement is a complete type, as unique_ptr needs to delete it.
StatementCache::~StatementCache() = default;

Statement &StatementCache::prepared(SQLHDBC connection, TextForm text, const QString &sql) {
    if (std::unique_ptr<Statement> *kept = m_kept.find(sql)) return **kept;
    auto statement = std::make_unique<Statement>(connection, text);
    // Preparing comes before storing, so a text that fails is not kept.
    statement->prepare(sql);
    return *m_kept.put(sql, std::move(statement));
}

bool StatementCache::holds(const QString &sql) const {
    return m_kept.contains(sql);
}

bool StatementCache::seen(const QString &sql) {
    if (m_seen.contains(sql)) return true;
    m_seen.put(sql, true);
    return false;
}

void StatementCache::forget(const QString &sql) {
    m_kept.remove(sql);
}

void StatementCache::clear() {
    m_kept.clear();
    m_seen.clear();
}

}  // namespace platform::db::odbc
