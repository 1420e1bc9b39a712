#pragma once

#include "platform/db/sqlite/SqliteChangeStamps.h"

#include <QHash>
#include <QString>
#include <list>

struct sqlite3_stmt;

namespace platform::db {

// Prepared statements by their text. A connection runs a few statements over and over among many
// it runs once: the least recently used one goes when the cache is full, so the busy ones stay.
class SqliteStatementCache {
public:
    explicit SqliteStatementCache(qsizetype capacity) : m_capacity(capacity) {}
    ~SqliteStatementCache() { clear(); }
    SqliteStatementCache(const SqliteStatementCache &) = delete;
    SqliteStatementCache &operator=(const SqliteStatementCache &) = delete;

    // The statement kept for `sql`, now the caller's until it is kept again, with what it writes
    // (into `writes` when given); null when there is none or it is the caller's already (a
    // statement run while the same one steps).
    sqlite3_stmt *take(const QString &sql, SqliteWrites *writes = nullptr);
    // Keeps a reset statement as the most recently used, with what it writes; one already kept for
    // `sql` stays instead.
    void keep(const QString &sql, sqlite3_stmt *st, SqliteWrites writes = {});
    // Finalizes every statement kept; one taken is left to its caller.
    void clear();
    qsizetype size() const { return m_index.size(); }

private:
    struct Entry {
        QString sql;
        sqlite3_stmt *st;
        bool taken;
        SqliteWrites writes;
    };
    using Position = std::list<Entry>::iterator;
    // A statement taken stays in its place, so the one run row after row costs no reordering.
    Position find(const QString &sql);
    std::list<Entry> m_recent;  // most recently used first
    QHash<QString, Position> m_index;
    qsizetype m_capacity;
};

}  // namespace platform::db
