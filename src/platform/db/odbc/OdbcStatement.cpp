/*
 * Takes one ODBC handle from SQL text to rows. A text starts through execute(), or through
 * prepare() and then run() for each set of values; firstResult() passes over results without
 * columns, rows come in blocks or cell by cell, and endResults() reads off the rest. The driver
 * works on buffers held here, so replacing the column descriptions first unbinds the block made
 * for them. m_prepared decides whether descriptions are kept between runs, m_resultsEnded whether
 * a cursor may be left to close.
 */
#include "platform/db/odbc/OdbcStatement.h"

#include "platform/db/odbc/OdbcError.h"

#include <sqlext.h>
#include <cstring>
#include <optional>

namespace platform::db::odbc {

namespace {

// The vector starts zeroed and one unit longer than the text, so a terminator follows it as
// SQL_NTS needs: "ab" gives three units. The copy counts on SQLWCHAR being 16 bits wide, like
// QString's units.
std::vector<SQLWCHAR> wide(const QString &text) {
    std::vector<SQLWCHAR> out(size_t(text.size()) + 1, 0);
    std::memcpy(out.data(), text.utf16(), size_t(text.size()) * sizeof(SQLWCHAR));
    return out;
}

}  // namespace

Statement::Statement(SQLHDBC connection, TextForm text) : m_text(text) {
    // When this fails there is no statement handle to ask, so the error is read from the
    // connection.
    check(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle), SQL_HANDLE_DBC, connection);
}

Statement::~Statement() {
    m_block.reset();  // the handle's end drops its bindings
    // The parameter buffers are members and go after this body, when the driver no longer holds
    // their addresses.
    if (m_handle != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
}

void Statement::execute(const QString &sql, const std::vector<QVariant> &parameters) {
    std::vector<SQLWCHAR> text = wide(sql);
    // Stays false even when the text is prepared below, so the columns of its result are described
    // afresh.
    m_prepared = false;
    m_resultsEnded = false;
    if (parameters.empty()) {
        check(SQLExecDirectW(m_handle, text.data(), SQL_NTS), SQL_HANDLE_STMT, m_handle);
        return;
    }
    check(SQLPrepareW(m_handle, text.data(), SQL_NTS), SQL_HANDLE_STMT, m_handle);
    run(parameters);
}

void Statement::columns(const QString &catalog) {
    std::vector<SQLWCHAR> name = wide(catalog);
    std::vector<SQLWCHAR> every = wide(QStringLiteral("%"));
    m_prepared = false;
    m_resultsEnded = false;
    check(SQLColumnsW(m_handle, name.data(), SQLSMALLINT(catalog.size()), nullptr, 0, every.data(), SQL_NTS,
                      every.data(), SQL_NTS),
          SQL_HANDLE_STMT, m_handle);
}

void Statement::prepare(const QString &sql) {
    std::vector<SQLWCHAR> text = wide(sql);
    dropBlock();
    m_columns.clear();
    m_names.clear();
    check(SQLPrepareW(m_handle, text.data(), SQL_NTS), SQL_HANDLE_STMT, m_handle);
    m_prepared = true;
}

void Statement::run(const BoundValues &parameters) {
    // A run with fewer parameters than bound leaves some to drop.
    if (m_parameters.size() > parameters.size()) {
        // This drops every binding, not just the surplus: going from 3 parameters to 2, the second
        // loop below binds both again.
        SQLFreeStmt(m_handle, SQL_RESET_PARAMS);
        m_parameters.clear();
    }
    try {
        // The parameters bound already in order, then any the statement had not bound yet.
        size_t i = 0;
        for (BoundParameter &bound : m_parameters) {
            // Raising i here turns the index into ODBC's number, which starts at 1: parameters[0]
            // is bound as number 1.
            const ParameterValue parameter(parameters[i++], m_text);
            if (!bound.reuse(parameter)) bound.bind(m_handle, SQLUSMALLINT(i), parameter);
        }
        for (; i < parameters.size(); ++i)
            m_parameters.emplace_back().bind(m_handle, SQLUSMALLINT(i + 1),
                                             ParameterValue(parameters[i], m_text));
    } catch (...) {
        // No binding may be left pointing at the buffers just dropped.
        SQLFreeStmt(m_handle, SQL_RESET_PARAMS);
        m_parameters.clear();
        throw;
    }
    m_resultsEnded = false;
    // Outside the try, so a failed execution leaves the bindings for the next run. The return code
    // is stored before check() because the insert methods tell a warning from plain success by it.
    m_lastRun = SQLExecute(m_handle);
    check(m_lastRun, SQL_HANDLE_STMT, m_handle);
}

void Statement::insertRow(const BoundValues &parameters, long rows) {
    run(parameters);
    // The warning alone is no error: for 3 rows, a count of 3 passes and a count of 2 throws.
    if (m_lastRun == SQL_SUCCESS_WITH_INFO && rowCount() < rows)
        throw toVbError(readDiagnostic(SQL_HANDLE_STMT, m_handle));
}

QueryResult Statement::insertRowReturning(const BoundValues &parameters) {
    run(parameters);
    std::optional<Diagnostic> warning;
    // Read before readAll(), whose own calls on the handle replace its diagnostics.
    if (m_lastRun == SQL_SUCCESS_WITH_INFO) warning = readDiagnostic(SQL_HANDLE_STMT, m_handle);
    QueryResult result = readAll();
    closeCursor();
    // A warning that still came with a returned row is let pass.
    if (warning && result.rows.empty()) throw toVbError(*warning);
    return result;
}

long Statement::rowCount() {
    SQLLEN rows = 0;
    check(SQLRowCount(m_handle, &rows), SQL_HANDLE_STMT, m_handle);
    // A driver gives -1 when it does not know the count; callers then get 0.
    return rows < 0 ? 0 : long(rows);
}

void Statement::closeCursor() {
    if (m_resultsEnded) return;
    SQLFreeStmt(m_handle, SQL_CLOSE);
}

const std::vector<ResultColumn> &Statement::columns(SQLSMALLINT count) {
    // Only the number of columns is compared: a prepared statement going from 4 to 5 is described
    // again and loses its block, while one staying at 4 keeps both.
    if (m_prepared && m_columns.size() == size_t(count)) return m_columns;
    dropBlock();
    m_columns.clear();
    m_names.clear();
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i)
        m_columns.push_back(describeColumn(m_handle, i, m_text));
    return m_columns;
}

void Statement::dropBlock() {
    if (!m_block) return;
    m_block->unbind();
    m_block.reset();
}

void Statement::readRows(const std::vector<ResultColumn> &columns, Rows &rows) {
    while (readSome(columns, rows)) {
    }
}

bool Statement::inBlocks(const std::vector<ResultColumn> &columns) {
    // A refusal holds for the life of the statement, even across prepare(); columns that do not
    // fit leave no mark and are asked about again at the next read.
    if (!m_block && !m_blockRefused && RowBlock::fits(columns)) {
        try {
            m_block = std::make_unique<RowBlock>(m_handle, columns);
        } catch (const VbError &) {
            m_blockRefused = true;  // the driver reads no blocks: cell by cell, as for long values
        }
    }
    return m_block != nullptr;
}

bool Statement::readRow(const std::vector<ResultColumn> &columns, std::vector<QVariant> &out) {
    const SQLRETURN rc = SQLFetch(m_handle);
    if (rc == SQL_NO_DATA) return false;
    check(rc, SQL_HANDLE_STMT, m_handle);
    out.reserve(out.size() + columns.size());
    for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(columns.size()); ++i)
        out.push_back(readValue(m_handle, SQLUSMALLINT(i + 1), columns[i]));
    return true;
}

bool Statement::readSome(const std::vector<ResultColumn> &columns, Rows &rows) {
    if (inBlocks(columns)) return m_block->readBlock(columns, rows);
    std::vector<QVariant> row;
    if (!readRow(columns, row)) return false;
    rows.push_back(std::move(row));
    return true;
}

std::optional<std::vector<ColumnInfo>> Statement::firstResult() {
    SQLSMALLINT columnCount = 0;
    check(SQLNumResultCols(m_handle, &columnCount), SQL_HANDLE_STMT, m_handle);
    // An update, for example, has no columns; when nothing follows it, the caller gets nullopt and
    // the cursor counts as closed.
    while (columnCount == 0) {
        const SQLRETURN rc = SQLMoreResults(m_handle);
        if (rc == SQL_NO_DATA) {
            m_names.clear();
            m_resultsEnded = true;
            return std::nullopt;
        }
        check(rc, SQL_HANDLE_STMT, m_handle);
        check(SQLNumResultCols(m_handle, &columnCount), SQL_HANDLE_STMT, m_handle);
    }
    // The local reference hides the method of the same name, hence this->.
    const std::vector<ResultColumn> &columns = this->columns(columnCount);
    if (m_block) m_block->startResult();
    std::vector<ColumnInfo> infos;
    infos.reserve(columns.size());
    for (const ResultColumn &column : columns) infos.push_back(column.info);
    // columns() empties the names whenever it describes anew, so names still present belong to the
    // current columns.
    if (m_prepared && m_names.isEmpty()) m_names = columnNames(infos);
    return infos;
}

bool Statement::readMore(std::vector<QVariant> &cells) {
    if (inBlocks(m_columns)) return m_block->readBlock(m_columns, cells);
    return readRow(m_columns, cells);
}

void Statement::endResults() {
    // A procedure's call ends with a status result; read it off so the connection stays usable.
    SQLRETURN rc = SQL_SUCCESS;
    do rc = SQLMoreResults(m_handle);
    while (SQL_SUCCEEDED(rc));
    // An error also ends the loop and is not thrown; the flag then stays false, so closeCursor()
    // still closes the cursor.
    m_resultsEnded = rc == SQL_NO_DATA;
}

QueryResult Statement::readAll() {
    QueryResult result;
    std::optional<std::vector<ColumnInfo>> columns = firstResult();
    if (!columns) return result;
    result.columns = std::move(*columns);
    // firstResult() has just set m_columns; what it returned were copies, free to be moved into
    // the result.
    readRows(m_columns, result.rows);
    endResults();
    return result;
}

}  // namespace platform::db::odbc
