#pragma once

#include "platform/db/BoundedCache.h"
#include "platform/db/odbc/OdbcColumn.h"

#include <sql.h>
#include <QString>
#include <memory>

namespace platform::db::odbc {

class Statement;

// Statements kept prepared on one connection by their text, the least recently used let go when the
// cache is full. A prepared statement that runs again costs the server no parsing and the client no
// second message to close it.
class StatementCache {
public:
    // At most `limit` statements, and `seenLimit` texts seen once.
    StatementCache(qsizetype limit, qsizetype seenLimit);
    ~StatementCache();
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // The statement kept for the text, prepared now when it is not kept yet.
    Statement &prepared(SQLHDBC connection, TextForm text, const QString &sql);
    // Whether the text is kept; seen() also remembers it, so a text that comes back is worth keeping
    // and one that never repeats is not prepared in vain.
    bool holds(const QString &sql) const;
    bool seen(const QString &sql);
    // Drops a statement that failed, so the next run prepares it afresh.
    void forget(const QString &sql);
    void clear();

private:
    BoundedCache<QString, std::unique_ptr<Statement>> m_kept;
    BoundedCache<QString, bool> m_seen;
};

}  // namespace platform::db::odbc
