#include "platform/db/PagedQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>

namespace platform::db {

namespace {

StoredResult run(Connection &connection, const QString &sql) {
    connection.reportStatement(sql);
    return connection.driver().queryStored(sql);
}

}  // namespace

PagedQuery::PagedQuery(Connection &connection, QString body, QString order, long windowRows)
    : m_connection(connection),
      m_body(std::move(body)),
      m_order(std::move(order)),
      m_windowRows(std::max(1L, windowRows)) {
    if (m_connection.dialect() == Dialect::MySql) {
        // MySQL may return rows that tie on the ORDER BY in another order for another LIMIT, so
        // every column breaks ties there; its column count comes from an empty read.
        m_columns = run(m_connection, m_body + QStringLiteral(" LIMIT 0")).columns;
    }
    StoredResult first = run(m_connection, windowStatement(0, m_windowRows));
    m_columns = std::move(first.columns);
    m_size = long(first.rows.size());
    if (m_size >= m_windowRows) {
        const StoredResult count = run(
            m_connection, QStringLiteral("SELECT COUNT(*) FROM (") + m_body + QStringLiteral(") AS Filas"));
        m_size = count.rows.empty() ? 0 : count.rows.value(0, 0).toLongLong();
    }
    m_windows.push_front({0, std::move(first.rows)});
}

int PagedQuery::column(const QString &name) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    throw VbError(ErrorCode::ItemNotFound, QString::fromUtf8(ErrorCode::ItemNotFoundText));
}

QString PagedQuery::windowStatement(long first, long count) const {
    QString sql = m_body;
    QStringList terms;
    if (!m_order.isEmpty()) terms << m_order;
    if (m_connection.dialect() == Dialect::MySql)
        for (size_t i = 1; i <= m_columns.size(); ++i) terms << QString::number(i);
    if (!terms.isEmpty()) sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    return sql + QStringLiteral(" LIMIT %1 OFFSET %2").arg(count).arg(first);
}

const PagedQuery::Window &PagedQuery::load(long first, long count) const {
    Window window{first, run(m_connection, windowStatement(first, count)).rows};
    if (m_windows.size() >= kWindowsKept) m_windows.pop_back();
    m_windows.push_front(std::move(window));
    return m_windows.front();
}

QVariant PagedQuery::value(long row, int column) const {
    if (row < 0 || row >= m_size || column < 0 || column >= int(m_columns.size())) return {};
    for (auto it = m_windows.begin(); it != m_windows.end(); ++it) {
        if (row < it->first || row >= it->first + long(it->rows.size())) continue;
        if (it != m_windows.begin()) {
            Window used = std::move(*it);
            m_windows.erase(it);
            m_windows.push_front(std::move(used));
        }
        return m_windows.front().rows.value(size_t(row - m_windows.front().first), size_t(column));
    }
    const Window &window = load(row - row % m_windowRows, m_windowRows);
    const long at = row - window.first;
    // Rows other copies deleted since the count leave the end of the result short.
    if (at >= long(window.rows.size())) return {};
    return window.rows.value(size_t(at), size_t(column));
}

void PagedQuery::readAhead(long first, long count) const {
    if (first < 0 || first >= m_size || count <= 0) return;
    // One wide window at a time: the last one is dropped before the next is read.
    std::erase_if(m_windows, [this](const Window &w) { return long(w.rows.size()) > m_windowRows; });
    load(first, count);
}

}  // namespace platform::db
