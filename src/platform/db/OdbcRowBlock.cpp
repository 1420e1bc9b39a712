/*
 * Binds buffers to the columns of an ODBC result and turns each fetched block into rows of
 * QVariant. The constructor sizes and binds the memory, readBlock() fetches into it, and cell()
 * picks one value out by column and row. The driver writes through raw addresses into the object
 * and its buffers, so they must stay in place until unbind() or the end of the statement handle.
 */
#include "platform/db/OdbcRowBlock.h"

#include "platform/db/OdbcError.h"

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

// An empty column list is turned down by its own test, since all_of alone would accept it.
bool RowBlock::fits(const std::vector<ResultColumn> &columns) {
    return !columns.empty() && std::all_of(columns.begin(), columns.end(),
                                           [](const ResultColumn &c) { return boundSize(c) > 0; });
}

RowBlock::RowBlock(SQLHSTMT statement, const std::vector<ResultColumn> &columns) : m_statement(statement) {
    SQLLEN rowBytes = 0;
    for (const ResultColumn &column : columns) {
        m_sizes.push_back(boundSize(column));
        m_fixed.push_back(isFixed(column));
        m_rooms.push_back(boundRoom(column));
        rowBytes += m_sizes.back();
    }
    // Narrow rows hit the cap and wide ones still get one row: 100 bytes a row gives 327, cut to
    // 256; 1000 gives 32; 40000 gives 0, raised to 1.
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
        m_rowsPerBlock = std::clamp<SQLULEN>(m_rowsPerBlock, 1, wanted);
        size_t total = 0;
        for (const SQLLEN size : m_sizes) {
            // Five bytes by 10 rows take 50, rounded up to 56, where the next column begins.
            m_offsets.push_back(total);
            // Each column's values start aligned for any of the driver's structures.
            total += (size_t(size) * m_rowsPerBlock + 7) & ~size_t(7);
        }
        m_data = std::make_unique_for_overwrite<char[]>(std::max<size_t>(total, 1));
        m_indicators.resize(columns.size() * m_rowsPerBlock);
        m_status.resize(m_rowsPerBlock);
        check(SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched, 0), SQL_HANDLE_STMT,
              statement);
        check(SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, m_status.data(), 0), SQL_HANDLE_STMT,
              statement);
        for (size_t c = 0; c < columns.size(); ++c)
            check(SQLBindCol(statement, SQLUSMALLINT(c + 1), boundType(columns[c]),
                             m_data.get() + m_offsets[c], m_sizes[c], &m_indicators[c * m_rowsPerBlock]),
                  SQL_HANDLE_STMT, statement);
    } catch (...) {
        // A constructor that throws runs no destructor, and the buffers go as it unwinds, so the
        // driver must lose their addresses first.
        unbind();
        throw;
    }
}

// Return codes are not checked, so a failure here does not replace the error the constructor is
// passing on.
void RowBlock::unbind() {
    SQLFreeStmt(m_statement, SQL_UNBIND);
    SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_ARRAY_SIZE, attribute(1), 0);
    SQLSetStmtAttr(m_statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(m_statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
}

QVariant RowBlock::cell(const std::vector<ResultColumn> &columns, size_t column, SQLULEN row) {
    const ResultColumn &c = columns[column];
    // Indicators lie column by column: with 10 rows a block, column 2 and row 3 is entry 23.
    const SQLLEN indicator = m_indicators[column * m_rowsPerBlock + row];
    if (indicator == SQL_NULL_DATA) return {};
    const char *data = m_data.get() + m_offsets[column] + size_t(m_sizes[column]) * row;
    if (m_fixed[column]) return fixedValue(c, data);
    // SQL_NO_TOTAL is negative and would pass the length test, so it is ruled out by name.
    if (indicator != SQL_NO_TOTAL && indicator <= m_rooms[column])
        return variableValue(c, QByteArrayView(data, qsizetype(indicator)));
    // The driver described the column shorter than a value it holds: that value is read whole
    // from its row.
    check(SQLSetPos(m_statement, SQLSETPOSIROW(row + 1), SQL_POSITION, SQL_LOCK_NO_CHANGE), SQL_HANDLE_STMT,
          m_statement);
    return readValue(m_statement, SQLUSMALLINT(column + 1), c);
}

void RowBlock::readInto(const std::vector<ResultColumn> &columns, Rows &rows) {
    while (readBlock(columns, rows)) {
    }
}

bool RowBlock::readBlock(const std::vector<ResultColumn> &columns, Rows &rows) {
    m_fetched = 0;
    const SQLRETURN rc = SQLFetch(m_statement);
    if (rc == SQL_NO_DATA) return false;
    check(rc, SQL_HANDLE_STMT, m_statement);
    const SQLULEN fetched = std::min(m_fetched, m_rowsPerBlock);
    for (SQLULEN row = 0; row < fetched; ++row) {
        // In a block of several rows one bad row need not fail the whole fetch, so each row's
        // status is looked at. Rows already added to `rows` stay there.
        if (m_status[row] == SQL_ROW_ERROR) throw toVbError(readDiagnostic(SQL_HANDLE_STMT, m_statement));
        std::vector<QVariant> &out = rows.emplace_back();
        out.reserve(columns.size());
        for (size_t c = 0; c < columns.size(); ++c) out.push_back(cell(columns, c, row));
    }
    return true;
}

}  // namespace platform::db::odbc
