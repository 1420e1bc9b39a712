#pragma once

#include "platform/db/Driver.h"

#include <QString>
#include <deque>
#include <vector>

namespace platform::db {

class Connection;

// A query read a window of rows at a time, for a grid over a result of any size: the first rows
// show after one short statement, any row is one statement away and memory holds a few windows,
// whatever the size of the result. Windows are read when asked for, so a row another copy changed
// meanwhile shows as it stands then. The connection must outlive the query.
class PagedQuery {
public:
    // `body` is the statement without its ORDER BY, `order` the ORDER BY terms (empty for none).
    // Reads the first window, and counts the rows only when it is full. Failures throw VbError.
    PagedQuery(Connection &connection, QString body, QString order, long windowRows = 200);

    const std::vector<ColumnInfo> &columns() const { return m_columns; }
    long size() const { return m_size; }
    // The column of that name in any case, as a recordset's field: VbError 3265 when there is none.
    int column(const QString &name) const;
    // Null outside the rows and columns. A row outside the kept windows brings its window in.
    QVariant value(long row, int column) const;
    // Brings in `count` rows from `first` as one window: a scan over every row then costs a few
    // statements and holds one window at a time.
    void readAhead(long first, long count) const;

    // The statement of the window of `count` rows from `first`.
    QString windowStatement(long first, long count) const;

private:
    struct Window {
        long first = 0;
        RowStore rows;
    };
    const Window &load(long first, long count) const;

    static constexpr size_t kWindowsKept = 8;
    Connection &m_connection;
    QString m_body;
    QString m_order;
    long m_windowRows;
    std::vector<ColumnInfo> m_columns;
    long m_size = 0;
    mutable std::deque<Window> m_windows;  // most recently used first
};

}  // namespace platform::db
