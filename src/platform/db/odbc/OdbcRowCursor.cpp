/*
 * Walks a statement's result row by row over m_cells, a flat array that readMore() fills with some
 * rows at a time. m_at is the index of the current row's first cell. next() moves it on, refills
 * the array once it is used up, and gives up the statement at the end or on an error, after which
 * it returns false.
 */
#include "platform/db/odbc/OdbcRowCursor.h"

namespace platform::db::odbc {

StatementCursor::StatementCursor(std::unique_ptr<Statement> statement, std::vector<ColumnInfo> columns,
                                 std::vector<bool> yesNo)
    : m_statement(std::move(statement)), m_columns(std::move(columns)), m_yesNo(std::move(yesNo)) {}

bool StatementCursor::next() {
    // With 3 columns m_at goes 0, 3, 6; the first call doesn't advance, or the first row would be
    // skipped.
    if (m_started && m_at < m_cells.size()) m_at += m_columns.size();
    m_started = true;
    if (m_at < m_cells.size()) return true;
    // Any span obtained from heldRow() is invalid from here on.
    m_cells.clear();
    m_at = 0;
    if (!m_statement) return false;
    try {
        while (m_statement->readMore(m_cells))
            if (!m_cells.empty()) {
                settleYesNo();
                return true;
            }
    } catch (...) {
        // Nothing further is read of a result that failed on the way, nor of a row only partly read.
        m_statement.reset();
        m_cells.clear();
        throw;
    }
    end();
    return false;
}

// Turns numbers into true or false in the columns marked in m_yesNo; a Null stays Null. Runs once
// per refill, before a row is handed out.
void StatementCursor::settleYesNo() {
    const size_t width = m_columns.size();
    for (size_t c = 0; c < width; ++c) {
        if (!m_yesNo[c]) continue;
        for (size_t at = c; at < m_cells.size(); at += width)
            if (QVariant &v = m_cells[at]; !v.isNull()) v = v.toInt() != 0;
    }
}

QVariant StatementCursor::value(int column) const {
    const std::span<const QVariant> row = heldRow();
    return column >= 0 && size_t(column) < row.size() ? row[size_t(column)] : QVariant();
}

// Empty before the first next() and after the last row, so value() then gives an empty QVariant.
std::span<const QVariant> StatementCursor::heldRow() const {
    if (!m_started || m_at >= m_cells.size()) return {};
    return std::span<const QVariant>(m_cells).subspan(m_at, m_columns.size());
}

void StatementCursor::end() {
    if (!m_statement) return;
    m_statement->endResults();
    m_statement.reset();
}

}  // namespace platform::db::odbc
