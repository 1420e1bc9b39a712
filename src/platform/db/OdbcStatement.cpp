/*
 * Runs SQL on one ODBC statement handle and collects the result. A text is either run once through
 * execute(), or prepared and then run many times with new values; readAll() afterwards finds the
 * first result that has columns and reads its rows. Rows come through a bound RowBlock where the
 * columns fit one, and cell by cell otherwise. Column descriptions and the block are kept between
 * runs of a prepared text.
 */
#include "platform/db/OdbcStatement.h"

#include "platform/db/OdbcError.h"

#include <sqlext.h>
#include <QDateTime>
#include <cstring>
#include <optional>

namespace platform::db::odbc {

namespace {

std::vector<SQLWCHAR> wide(const QString &text) {
    std::vector<SQLWCHAR> out(size_t(text.size()) + 1, 0);
    // Copies UTF-16 units one for one, so SQLWCHAR must be two bytes wide; the extra element stays
    // 0 as the terminator.
    std::memcpy(out.data(), text.utf16(), size_t(text.size()) * sizeof(SQLWCHAR));
    return out;
}

template <typename T>
std::vector<char> bytesOf(const T &value) {
    std::vector<char> out(sizeof(T));
    std::memcpy(out.data(), &value, sizeof(T));
    return out;
}

SQL_TIMESTAMP_STRUCT timestampOf(const QDateTime &when) {
    // The fraction stays 0, so milliseconds are dropped.
    SQL_TIMESTAMP_STRUCT t{};
    const QDate d = when.date();
    const QTime tm = when.time();
    t.year = SQLSMALLINT(d.year()), t.month = SQLUSMALLINT(d.month()), t.day = SQLUSMALLINT(d.day());
    t.hour = SQLUSMALLINT(tm.hour()), t.minute = SQLUSMALLINT(tm.minute()),
    t.second = SQLUSMALLINT(tm.second());
    return t;
}

}  // namespace

Statement::Statement(SQLHDBC connection) {
    // The error is read from the connection, because a failed allocation leaves no statement
    // handle to ask.
    check(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle), SQL_HANDLE_DBC, connection);
}

Statement::~Statement() {
    m_block.reset();  // the handle's end drops its bindings
    if (m_handle != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
}

// The driver keeps the addresses of p.data and p.indicator and reads them at SQLExecute, so
// entries of m_parameters must not move or change between this call and the run. Parameter numbers
// start at 1.
void Statement::bind(SQLUSMALLINT number, const QVariant &value) {
    Parameter &p = m_parameters.emplace_back();
    SQLSMALLINT cType = SQL_C_WCHAR, sqlType = SQL_WVARCHAR;
    SQLULEN size = 0;
    SQLSMALLINT digits = 0;
    if (value.isNull()) {
        // NULL goes as a one-byte VARCHAR whatever the variant's type; the indicator alone tells
        // the driver that there is no value.
        cType = SQL_C_CHAR, sqlType = SQL_VARCHAR, size = 1;
        p.data.assign(1, 0);
        p.indicator = SQL_NULL_DATA;
    } else {
        switch (value.typeId()) {
            case QMetaType::Bool:
                // MySQL's yes/no columns hold 1, not VB's -1.
                p.data = bytesOf<SQLINTEGER>(value.toBool() ? 1 : 0), cType = SQL_C_SLONG,
                sqlType = SQL_INTEGER;
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::Char:
                // The integer types listed above are widened to 64 bits, so one binding serves
                // signed and unsigned alike.
                p.data = bytesOf<SQLBIGINT>(value.toLongLong()), cType = SQL_C_SBIGINT, sqlType = SQL_BIGINT;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                p.data = bytesOf<double>(value.toDouble()), cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE;
                break;
            case QMetaType::QDate: {
                // A date alone goes as a date: a text column then stores it without a time.
                const QDate d = value.toDate();
                SQL_DATE_STRUCT date{};
                date.year = SQLSMALLINT(d.year()), date.month = SQLUSMALLINT(d.month()),
                date.day = SQLUSMALLINT(d.day());
                p.data = bytesOf(date), cType = SQL_C_TYPE_DATE, sqlType = SQL_TYPE_DATE, size = 10;
                break;
            }
            case QMetaType::QDateTime:
                // 19 is the length of yyyy-mm-dd hh:mm:ss, as 10 is that of yyyy-mm-dd for a date
                // alone.
                p.data = bytesOf(timestampOf(value.toDateTime())), cType = SQL_C_TYPE_TIMESTAMP,
                sqlType = SQL_TYPE_TIMESTAMP, size = 19;
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                p.data.assign(bytes.begin(), bytes.end());
                cType = SQL_C_BINARY, sqlType = SQL_LONGVARBINARY, size = SQLULEN(bytes.size());
                break;
            }
            default: {
                // Money (the runtime's Currency) converts to text with the decimal comma, which
                // MySQL would not read as a number; its double carries the four decimals intact.
                if (value.typeId() >= QMetaType::User && value.canConvert<double>()) {
                    p.data = bytesOf<double>(value.toDouble()), cType = SQL_C_DOUBLE, sqlType = SQL_DOUBLE;
                    break;
                }
                // The terminator is in the buffer but not in the lengths: "abc" takes 4 units, or
                // 8 bytes, with size 3 and indicator 6. An empty text still declares size 1.
                const std::vector<SQLWCHAR> text = wide(value.toString());
                p.data.resize(text.size() * sizeof(SQLWCHAR));
                std::memcpy(p.data.data(), text.data(), p.data.size());
                size = std::max<SQLULEN>(1, text.size() - 1);
                break;
            }
        }
        // Fixed-size C types have no length to give, so their 0 only says that the value is not
        // NULL.
        p.indicator = value.typeId() == QMetaType::QByteArray ? SQLLEN(p.data.size())
                      : cType == SQL_C_WCHAR                  ? SQLLEN(p.data.size() - sizeof(SQLWCHAR))
                                                              : 0;
    }
    // Empty bytes have no storage of their own; one spare byte gives the driver a real address,
    // while the indicator already set stays 0.
    if (p.data.empty()) p.data.assign(1, 0);
    check(SQLBindParameter(m_handle, number, SQL_PARAM_INPUT, cType, sqlType, size, digits, p.data.data(),
                           SQLLEN(p.data.size()), &p.indicator),
          SQL_HANDLE_STMT, m_handle);
}

void Statement::execute(const QString &sql, const std::vector<QVariant> &parameters) {
    std::vector<SQLWCHAR> text = wide(sql);
    // A text run this way does not count as prepared, so columns() describes its result afresh.
    m_prepared = false;
    if (parameters.empty()) {
        check(SQLExecDirectW(m_handle, text.data(), SQL_NTS), SQL_HANDLE_STMT, m_handle);
        return;
    }
    check(SQLPrepareW(m_handle, text.data(), SQL_NTS), SQL_HANDLE_STMT, m_handle);
    run(parameters);
}

void Statement::prepare(const QString &sql) {
    std::vector<SQLWCHAR> text = wide(sql);
    // The block and the descriptions belong to the former text's columns, so they go before the
    // new text takes over the handle.
    dropBlock();
    m_columns.clear();
    m_names.clear();
    check(SQLPrepareW(m_handle, text.data(), SQL_NTS), SQL_HANDLE_STMT, m_handle);
    m_prepared = true;
}

void Statement::run(const std::vector<QVariant> &parameters) {
    // Binding a number again replaces its binding: only a run with fewer leaves some to drop.
    if (m_parameters.size() > parameters.size()) SQLFreeStmt(m_handle, SQL_RESET_PARAMS);
    m_parameters.clear();
    try {
        for (size_t i = 0; i < parameters.size(); ++i) bind(SQLUSMALLINT(i + 1), parameters[i]);
    } catch (...) {
        // No binding may be left pointing at the buffers just dropped.
        SQLFreeStmt(m_handle, SQL_RESET_PARAMS);
        m_parameters.clear();
        throw;
    }
    // Kept because check() lets SQL_SUCCESS_WITH_INFO through, and the insert methods must tell it
    // from plain success.
    m_lastRun = SQLExecute(m_handle);
    check(m_lastRun, SQL_HANDLE_STMT, m_handle);
}

// A warning counts as an error only when fewer rows went in than expected: with `rows` 3 and a
// count of 2 it throws, with 3 it passes.
void Statement::insertRow(const std::vector<QVariant> &parameters, long rows) {
    run(parameters);
    if (m_lastRun == SQL_SUCCESS_WITH_INFO && rowCount() < rows)
        throw toVbError(readDiagnostic(SQL_HANDLE_STMT, m_handle));
}

QueryResult Statement::insertRowReturning(const std::vector<QVariant> &parameters) {
    run(parameters);
    std::optional<Diagnostic> warning;
    // Copied at once, since later calls on the handle replace its diagnostics.
    if (m_lastRun == SQL_SUCCESS_WITH_INFO) warning = readDiagnostic(SQL_HANDLE_STMT, m_handle);
    QueryResult result = readAll();
    // Closed before the possible throw below, so that the statement can be run again either way.
    closeCursor();
    // A warning beside returned rows is let pass; with no rows it becomes the error.
    if (warning && result.rows.empty()) throw toVbError(*warning);
    return result;
}

long Statement::rowCount() {
    SQLLEN rows = 0;
    check(SQLRowCount(m_handle, &rows), SQL_HANDLE_STMT, m_handle);
    // A driver that does not know the count gives -1, reported here as 0.
    return rows < 0 ? 0 : long(rows);
}

void Statement::closeCursor() {
    SQLFreeStmt(m_handle, SQL_CLOSE);
}

const std::vector<ResultColumn> &Statement::columns(SQLSMALLINT count) {
    // Further runs of a prepared text reuse the descriptions, and with them the bound block; a
    // different column count starts both over.
    if (m_prepared && m_columns.size() == size_t(count)) return m_columns;
    dropBlock();
    m_columns.clear();
    m_names.clear();
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) m_columns.push_back(describeColumn(m_handle, i));
    return m_columns;
}

void Statement::dropBlock() {
    if (!m_block) return;
    // Unbinding comes while the buffers still exist: the handle lives on and would otherwise fetch
    // into freed memory.
    m_block->unbind();
    m_block.reset();
}

void Statement::readRows(const std::vector<ResultColumn> &columns, Rows &rows) {
    if (!m_block && !m_blockRefused && RowBlock::fits(columns)) {
        try {
            m_block = std::make_unique<RowBlock>(m_handle, columns);
        } catch (const VbError &) {
            m_blockRefused = true;  // the driver reads no blocks: cell by cell, as for long values
        }
    }
    if (m_block) return m_block->readInto(columns, rows);
    for (;;) {
        const SQLRETURN rc = SQLFetch(m_handle);
        if (rc == SQL_NO_DATA) break;
        check(rc, SQL_HANDLE_STMT, m_handle);
        std::vector<QVariant> &row = rows.emplace_back();
        row.reserve(columns.size());
        for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(columns.size()); ++i)
            row.push_back(readValue(m_handle, SQLUSMALLINT(i + 1), columns[i]));
    }
}

QueryResult Statement::readAll() {
    QueryResult result;
    SQLSMALLINT columnCount = 0;
    check(SQLNumResultCols(m_handle, &columnCount), SQL_HANDLE_STMT, m_handle);
    // Results without columns, such as an update count, are passed over until one has columns to
    // read; if none has, the returned result is empty.
    while (columnCount == 0) {
        const SQLRETURN rc = SQLMoreResults(m_handle);
        if (rc == SQL_NO_DATA) {
            m_names.clear();
            return result;
        }
        check(rc, SQL_HANDLE_STMT, m_handle);
        check(SQLNumResultCols(m_handle, &columnCount), SQL_HANDLE_STMT, m_handle);
    }
    const std::vector<ResultColumn> &columns = this->columns(columnCount);
    result.columns.reserve(columns.size());
    for (const ResultColumn &column : columns) result.columns.push_back(column.info);
    // Names are built once for each description: columns() empties m_names whenever it describes
    // again, so later runs of the prepared text find them ready.
    if (m_prepared && m_names.isEmpty()) m_names = columnNames(result.columns);
    readRows(columns, result.rows);
    // A procedure's call ends with a status result; read it off so the connection stays usable.
    while (SQL_SUCCEEDED(SQLMoreResults(m_handle))) {
    }
    return result;
}

}  // namespace platform::db::odbc
