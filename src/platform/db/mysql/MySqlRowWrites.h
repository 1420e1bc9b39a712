#pragma once

#include <QString>

namespace platform::db::mysql {

// Whether the statement writes rows (INSERT, UPDATE, DELETE, REPLACE): one that may wait for rows
// other sessions hold, one after another, where the server's wait for a lock bounds each row and
// not the statement.
bool writesRows(const QString &sql);

}  // namespace platform::db::mysql
