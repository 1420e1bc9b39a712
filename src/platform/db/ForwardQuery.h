#pragma once

#include "platform/db/RowCursor.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::db {

class Connection;

// A query read forward, a row at a time, for a result too large to hold whole: a run's thousands
// of origin lines go on to the work table as they come. Values, names and failures are those of a
// recordset over the same statement (see RowCursor for an expression's type). Opened with the
// statement run; the connection must outlive it and runs nothing else until the last row is read or
// the query is let go. Failures throw VbError.
class ForwardQuery {
public:
    ForwardQuery(Connection &connection, const QString &sql);
    // The rows of several statements of the same columns, one statement after the other, as one
    // result: each runs when the one before has handed over its last row, so what an engine sorts
    // or holds of a result is one statement's. Names come from the first; a statement that fails
    // to run fails the next() that reaches it, and nothing more is read after.
    ForwardQuery(Connection &connection, const QStringList &statements);
    ~ForwardQuery();
    ForwardQuery(const ForwardQuery &) = delete;
    ForwardQuery &operator=(const ForwardQuery &) = delete;

    // Moves to the next row (to the first at the first call); false past the last, once the
    // statement has ended.
    bool next();
    // The rows moved to so far.
    long rowsRead() const { return m_rowsRead; }

    const std::vector<ColumnInfo> &columns() const { return m_columns; }
    // The column of that name in any case; VbError 3265 when there is none.
    int column(const QString &name) const;
    bool hasColumn(const QString &name) const;
    // A column of the current row; Null before the first row and past the last.
    QVariant value(int column) const;
    QVariant value(const QString &name) const { return value(column(name)); }
    // The current row's values where the engine holds them, read in place until the next row;
    // empty where it does not (then value()).
    std::span<const QVariant> heldRow() const;

private:
    void open(const QString &sql);

    Connection &m_connection;
    QStringList m_pending;  // the statements still to run, the next one first
    std::unique_ptr<RowCursor> m_cursor;
    std::vector<ColumnInfo> m_columns;
    QHash<QString, int> m_names;
    long m_rowsRead = 0;
    bool m_onRow = false;
};

}  // namespace platform::db
