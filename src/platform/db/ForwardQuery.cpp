/*
 * Reads the rows of one or more statements through one cursor at a time. The constructor runs the
 * first statement and takes the column names from it; next() moves the cursor and, when it runs
 * out, opens the next pending statement.
 */
#include "platform/db/ForwardQuery.h"

#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RuntimeErrors.h"

namespace platform::db {

ForwardQuery::ForwardQuery(Connection &connection, const QString &sql) : m_connection(connection) {
    open(sql);
    m_columns = m_cursor->columns();
    m_names = columnNames(m_columns);
}

ForwardQuery::ForwardQuery(Connection &connection, const QStringList &statements)
    : m_connection(connection), m_pending(statements) {
    // The columns come from a running statement, so an empty list cannot be accepted.
    if (m_pending.isEmpty()) throw RuntimeErrors::error(RuntimeErrors::InvalidCall);
    open(m_pending.takeFirst());
    m_columns = m_cursor->columns();
    m_names = columnNames(m_columns);
}

ForwardQuery::~ForwardQuery() = default;

void ForwardQuery::open(const QString &sql) {
    m_connection.reportStatement(sql);
    m_cursor = m_connection.driver().queryForward(sql);
}

bool ForwardQuery::next() {
    // Cleared first, so that if a read or a later statement throws, value() gives Null and not the
    // earlier row.
    m_onRow = false;
    while (m_cursor) {
        if (m_cursor->next()) {
            m_onRow = true;
            ++m_rowsRead;
            return true;
        }
        // The statement that ended is let go before the next one runs on the connection.
        m_cursor.reset();
        if (m_pending.isEmpty()) return false;
        // A statement leaves the list before it runs: if it throws, the cursor is still empty and
        // later calls return false.
        open(m_pending.takeFirst());
    }
    return false;
}

int ForwardQuery::column(const QString &name) const {
    auto found = m_names.constFind(name);
    if (found == m_names.constEnd()) found = m_names.constFind(name.toLower());
    if (found == m_names.constEnd())
        throw VbError(ErrorCode::ItemNotFound, QString::fromUtf8(ErrorCode::ItemNotFoundText));
    return *found;
}

bool ForwardQuery::hasColumn(const QString &name) const {
    return m_names.contains(name) || m_names.contains(name.toLower());
}

QVariant ForwardQuery::value(int column) const {
    // m_onRow also guards the pointer, which is null after the last row.
    return m_onRow ? m_cursor->value(column) : QVariant();
}

std::span<const QVariant> ForwardQuery::heldRow() const {
    return m_onRow ? m_cursor->heldRow() : std::span<const QVariant>();
}

}  // namespace platform::db
