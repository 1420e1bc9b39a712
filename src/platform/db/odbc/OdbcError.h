#pragma once

#include "platform/runtime/ErrorState.h"

#include <sql.h>
#include <QString>

namespace platform::db::odbc {

// The first diagnostic record of a failed ODBC call.
struct Diagnostic {
    QString sqlState;
    long nativeError = 0;
    QString message;
};

Diagnostic readDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle);

// The one place where an ODBC failure becomes the number the system tests.
VbError toVbError(const Diagnostic &diagnostic);

// Throws the mapped error unless the call succeeded (SQL_NO_DATA counts as success: an UPDATE
// that matches no row is not a failure).
void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle);

}  // namespace platform::db::odbc
