/*
 * Talks to the ODBC driver manager directly, so a test can read results without the program's
 * block reads. The constructor opens the environment and then the connection; each query or script
 * uses a statement handle of its own, freed before returning.
 */
#include "support/OdbcRawConnection.h"

#include "platform/db/odbc/OdbcError.h"

#include <sqlext.h>
#include <string>
#include <vector>

using namespace platform::db;

namespace testsupport {

OdbcRawConnection::OdbcRawConnection(const QString &text) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment);
    // ODBC wants the version set before a connection is allocated on the environment.
    SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection);
    // A copy of its own, since the call takes a non-const pointer; SQL_NTS relies on the
    // terminating zero that u16string keeps.
    std::u16string wide = text.toStdU16String();
    odbc::check(SQLDriverConnectW(m_connection, nullptr, reinterpret_cast<SQLWCHAR *>(wide.data()), SQL_NTS,
                                  nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT),
                SQL_HANDLE_DBC, m_connection);
}

OdbcRawConnection::~OdbcRawConnection() {
    // The reverse of opening: a connection must be disconnected before its handle is freed, and
    // the environment goes last.
    SQLDisconnect(m_connection);
    SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
    SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
}

Rows OdbcRawConnection::cellByCell(const QString &sql, odbc::TextForm text) const {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement);
    std::u16string wide = sql.toStdU16String();
    odbc::check(SQLExecDirectW(statement, reinterpret_cast<SQLWCHAR *>(wide.data()), SQL_NTS),
                SQL_HANDLE_STMT, statement);
    SQLSMALLINT count = 0;
    SQLNumResultCols(statement, &count);
    std::vector<odbc::ResultColumn> columns;
    // Columns are described once, before the first fetch. ODBC numbers them from 1 and the vector
    // from 0, so column 1 is columns[0] when the cells are read.
    for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i)
        columns.push_back(odbc::describeColumn(statement, i, text));
    Rows rows;
    while (SQL_SUCCEEDED(SQLFetch(statement))) {
        std::vector<QVariant> &row = rows.emplace_back();
        for (SQLUSMALLINT i = 0; i < SQLUSMALLINT(count); ++i)
            row.push_back(odbc::readValue(statement, SQLUSMALLINT(i + 1), columns[i]));
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return rows;
}

bool OdbcRawConnection::run(const QString &sql) const {
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &statement);
    std::u16string wide = sql.toStdU16String();
    SQLRETURN rc = SQLExecDirectW(statement, reinterpret_cast<SQLWCHAR *>(wide.data()), SQL_NTS);
    // SQL_NO_DATA is no failure: an UPDATE or DELETE that touches no row gives it.
    bool ran = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
    // An error in a later statement of the text shows only when its result is reached, so the
    // results are walked until none is left or one fails.
    while (SQL_SUCCEEDED(rc)) {
        rc = SQLMoreResults(statement);
        if (rc == SQL_ERROR) ran = false;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, statement);
    return ran;
}

}  // namespace testsupport
