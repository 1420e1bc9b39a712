#pragma once

#include "platform/db/RowCursor.h"

#include <QHash>
#include <QString>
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
    ~ForwardQuery();
    ForwardQuery(const ForwardQuery &) = delete;
    ForwardQuery &operator=(const ForwardQuery &) = delete;

    // Moves to the next row (to the first at the first call); false past the last, once the
    // statement has ended.
    bool next();
    // The rows moved to so far.
    long rowsRead() const { return m_rowsRead; }

    const std::vector<ColumnInfo> &columns() const { return m_cursor->columns(); }
    // The column of that name in any case; VbError 3265 when there is none.
    int column(const QString &name) const;
    bool hasColumn(const QString &name) const;
    // A column of the current row; Null before the first row and past the last.
    QVariant value(int column) const;
    QVariant value(const QString &name) const { return value(column(name)); }

private:
    std::unique_ptr<RowCursor> m_cursor;
    QHash<QString, int> m_names;
    long m_rowsRead = 0;
    bool m_onRow = false;
};

}  // namespace platform::db
