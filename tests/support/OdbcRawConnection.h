#pragma once

#include "platform/db/Driver.h"
#include "platform/db/odbc/OdbcColumn.h"

#include <sql.h>
#include <QString>

namespace testsupport {

// An ODBC connection of the test's own to its database, so a statement can be run and read
// both a block of rows at a time and cell by cell.
class OdbcRawConnection {
public:
    explicit OdbcRawConnection(const QString &text);
    ~OdbcRawConnection();
    OdbcRawConnection(const OdbcRawConnection &) = delete;
    OdbcRawConnection &operator=(const OdbcRawConnection &) = delete;
    SQLHDBC handle() const { return m_connection; }

    // The rows of the text read one cell at a time, as every result was read before blocks.
    platform::db::Rows cellByCell(
        const QString &sql, platform::db::odbc::TextForm text = platform::db::odbc::TextForm::Wide) const;
    // Runs the text as it is, the answers of all its statements read off; whether none failed.
    bool run(const QString &sql) const;

private:
    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
};

}  // namespace testsupport
