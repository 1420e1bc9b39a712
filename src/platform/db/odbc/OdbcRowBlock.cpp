/*
 * Reads a result in blocks: the constructor chooses the rows per block, lays out one buffer column
 * after column and binds it; fetch() has the driver fill it, and appendRow() and cell() turn each
 * row into QVariants. The driver writes to m_data, m_indicators, m_status and m_fetched through
 * their addresses at every fetch, so they must not be resized or freed before unbind() while the
 * statement is still in use. startResult() has to come before a further result is read, since
 * m_lastBlock otherwise stays set from the one before.
 */
#include "platform/db/odbc/OdbcRowBlock.h"

#include "platform/db/odbc/OdbcError.h"

#include <sqlext.h>
#include <algorithm>

namespace platform::db::odbc {

namespace {

// Enough rows for most reads in one block, without a large buffer for wide rows.
constexpr SQLLEN kBlockBytes = 32 * 1024;
constexpr SQLULEN kMostRows = 256;

SQLPOINTER attribute(SQLULEN value) {
    return reinterpret_cast<SQLPOINTER>(value);
}

}  // namespace

// One column without a positive boundSize() rules the block out for the whole result, as does a
// result without columns.
bool RowBlock::fits(const std::vector<ResultColumn> &columns) {
    return !columns.empty() && std::all_of(columns.begin(), columns.end(),
                                           [](const ResultColumn &c) { return boundSize(c) > 0; });
}

RowBlock::RowBlock(SQLHSTMT statement, const std::vector<ResultColumn> &columns) : m_statement(statement) {
    SQLLEN rowBytes = 0;
    m_slots.reserve(columns.size());
    for (const ResultColumn &column : columns) {
        m_slots.push_back({boundSize(column), boundRoom(column), 0, isFixed(column)});
        rowBytes += m_slots.back().size;
    }
    // Rows of 1000 bytes give 32 a block; rows of 8 bytes would give 4096 and are held to 256; a
    // row wider than kBlockBytes gives 0, raised to 1.
    const SQLULEN wanted =
        std::clamp<SQLULEN>(SQLULEN(kBlockBytes / std::max<SQLLEN>(rowBytes, 1)), 1, kMostRows);
    try {
        check(SQLSetStmtAttr(statement, SQL_ATTR_ROW_BIND_TYPE, attribute(SQL_BIND_BY_COLUMN), 0),
              SQL_HANDLE_STMT, statement);
        check(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, attribute(wanted), 0), SQL_HANDLE_STMT,
              statement);
        // The driver may settle for fewer rows than asked.
        check(SQLGetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, &m_rowsPerBlock, 0, nullptr),
              SQL_HANDLE_STMT, statement);
        // Everything sized below depends on this count, so it is settled before any buffer is laid
        // out.
        m_rowsPerBlock = std::clamp<SQLULEN>(m_rowsPerBlock, 1, wanted);
        size_t total = 0;
        for (Slot &slot : m_slots) {
            // Sizes are rounded up to a multiple of 8: 3 values of 5 bytes take 15, so the next
            // column starts 16 further on.
            slot.offset = total;
            // Each column's values start aligned for any of the driver's structures.
            total += (size_t(slot.size) * m_rowsPerBlock + 7) & ~size_t(7);
        }
        m_data = std::make_unique_for_overwrite<char[]>(std::max<size_t>(total, 1));
        // The indicator of column c in row r is at c * m_rowsPerBlock + r, the layout that
        // SQLBindCol below and appendRow() both rely on.
        m_indicators.resize(columns.size() * m_rowsPerBlock);
        m_status.resize(m_rowsPerBlock);
        check(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0), SQL_HANDLE_STMT,
              statement);
        check(SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, m_status.data(), 0), SQL_HANDLE_STMT,
              statement);
        for (size_t c = 0; c < columns.size(); ++c)
            check(SQLBindCol(statement, SQLUSMALLINT(c + 1), boundType(columns[c]),
                             m_data.get() + m_slots[c].offset, m_slots[c].size,
                             &m_indicators[c * m_rowsPerBlock]),
                  SQL_HANDLE_STMT, statement);
    } catch (...) {
        // The members are freed when the constructor throws, so the driver must let go of their
        // addresses first.
        unbind();
        throw;
    }
}

// Return codes are ignored, so a failure here can't replace the error the constructor is about to
// rethrow.
void RowBlock::unbind() {
    SQLFreeStmt(m_statement, SQL_UNBIND);
    SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, attribute(1), 0);
    SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
}

QVariant RowBlock::cell(const ResultColumn &column, const Slot &slot, const SQLLEN *indicators,
                        SQLUSMALLINT number, SQLULEN row) {
    const SQLLEN indicator = indicators[row];
    if (indicator == SQL_NULL_DATA) return {};
    const char *data = m_data.get() + slot.offset + size_t(slot.size) * row;
    if (slot.fixed) return fixedValue(column, data);
    // SQL_NO_TOTAL is negative and would pass the comparison with the room, hence its own test.
    if (indicator != SQL_NO_TOTAL && indicator <= slot.room)
        return variableValue(column, QByteArrayView(data, qsizetype(indicator)));
    // The driver described the column shorter than a value it holds: that value is read whole
    // from its row.
    check(SQLSetPos(m_statement, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE), SQL_HANDLE_STMT,
          m_statement);
    return readValue(m_statement, number, column);
}

void RowBlock::readInto(const std::vector<ResultColumn> &columns, Rows &rows) {
    while (readBlock(columns, rows)) {
    }
}

bool RowBlock::fetch() {
    // A block of fewer rows than asked ends the result: asking again would only be told so.
    if (m_lastBlock) return false;
    // Reset so that a fetch that ends or fails leaves no count from the block before.
    m_fetched = 0;
    const SQLRETURN rc = SQLFetch(m_statement);
    if (rc == SQL_NO_DATA) return false;
    check(rc, SQL_HANDLE_STMT, m_statement);
    m_fetched = std::min(m_fetched, m_rowsPerBlock);
    // With 256 rows a block, 600 rows come as 256, 256 and 88, and the 88 ends the reading. With
    // 512 no block is short, so a third SQLFetch has to report SQL_NO_DATA.
    m_lastBlock = m_fetched < m_rowsPerBlock;
    return true;
}

void RowBlock::appendRow(const std::vector<ResultColumn> &columns, SQLULEN row, std::vector<QVariant> &out) {
    // SQLFetch can succeed for the block while single rows in it failed, so each row's status is
    // looked at before its cells.
    if (m_status[row] == SQL_ROW_ERROR) throw toVbError(readDiagnostic(SQL_HANDLE_STMT, m_statement));
    const SQLLEN *indicators = m_indicators.data();
    for (size_t c = 0; c < columns.size(); ++c, indicators += m_rowsPerBlock)
        out.push_back(cell(columns[c], m_slots[c], indicators, SQLUSMALLINT(c + 1), row));
}

bool RowBlock::readBlock(const std::vector<ResultColumn> &columns, Rows &rows) {
    if (!fetch()) return false;
    for (SQLULEN row = 0; row < m_fetched; ++row) {
        std::vector<QVariant> &out = rows.emplace_back();
        out.reserve(columns.size());
        appendRow(columns, row, out);
    }
    return true;
}

// Appends to what `cells` already holds; clearing it is up to the caller.
bool RowBlock::readBlock(const std::vector<ResultColumn> &columns, std::vector<QVariant> &cells) {
    if (!fetch()) return false;
    cells.reserve(cells.size() + columns.size() * m_fetched);
    for (SQLULEN row = 0; row < m_fetched; ++row) appendRow(columns, row, cells);
    return true;
}

}  // namespace platform::db::odbc
