#pragma once

#include <QString>

namespace platform::db::mysql {

// Whether the statement may wait for rows other sessions hold, one after another: a write of rows
// (INSERT, UPDATE, DELETE, REPLACE) or a read that locks what it reads (FOR UPDATE, FOR SHARE,
// LOCK IN SHARE MODE at its end). The server's wait for a row bounds each row, not the statement.
bool mayWaitForRows(const QString &sql);

}  // namespace platform::db::mysql
