#pragma once

#include <QString>

namespace platform::db::mysql {

// Whether the server commits the open transaction by itself when it runs the statement: the
// statements that define or lock tables, databases, routines and accounts, and those that begin a
// transaction (BEGIN, START TRANSACTION) or turn autocommit on. Such a statement commits even when
// it then fails. A temporary table is made and dropped inside the transaction.
bool commitsByItself(const QString &sql);

}  // namespace platform::db::mysql
