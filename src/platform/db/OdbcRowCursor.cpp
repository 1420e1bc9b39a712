/*
 * Walks a result row by row while pulling it from the statement in portions: next() drops the
 * front row of m_rows and asks for more once none is left, and value() reads the front row. The
 * statement is let go at the end or on failure.
 */
#include "platform/db/OdbcRowCursor.h"

namespace platform::db::odbc {

StatementCursor::StatementCursor(std::unique_ptr<Statement> statement, std::vector<ColumnInfo> columns,
                                 std::vector<bool> yesNo)
    : m_statement(std::move(statement)), m_columns(std::move(columns)), m_yesNo(std::move(yesNo)) {}

bool StatementCursor::next() {
    if (m_started && !m_rows.empty()) m_rows.pop_front();
    m_started = true;
    if (!m_rows.empty()) return true;
    if (!m_statement) return false;
    try {
        if (m_statement->readMore(m_rows)) return true;
    } catch (...) {
        // Nothing further is read of a result that failed on the way.
        m_statement.reset();
        throw;
    }
    end();
    return false;
}

QVariant StatementCursor::value(int column) const {
    if (!m_started || m_rows.empty() || column < 0 || size_t(column) >= m_columns.size()) return {};
    const QVariant &v = m_rows.front()[size_t(column)];
    // NULL stays NULL instead of turning into false; 1 and -1 both read as true.
    if (m_yesNo[size_t(column)] && !v.isNull()) return v.toInt() != 0;
    return v;
}

void StatementCursor::end() {
    if (!m_statement) return;
    m_statement->endResults();
    m_statement.reset();
}

}  // namespace platform::db::odbc
