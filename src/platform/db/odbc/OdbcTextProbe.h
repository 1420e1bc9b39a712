#pragma once

#include "platform/db/odbc/OdbcColumn.h"

#include <sql.h>

namespace platform::db::odbc {

// How this connection can pass texts, settled by one statement to the server: UTF-8 when texts
// sent and read as bytes arrive and come back as the very characters, else the driver's wide
// texts. Any failure of the statement leaves the wide texts.
TextForm probeTextForm(SQLHDBC connection);

}  // namespace platform::db::odbc
