#pragma once

#include <QString>

namespace platform::db::mysql {

// Whether the server may commit the open transaction by itself when it runs the text: the
// statements that define or lock tables, databases, routines, plugins and accounts, and those that
// begin a transaction (BEGIN, START TRANSACTION) or turn autocommit on. Such a statement commits
// even when it then fails. A temporary table is made and dropped inside the transaction.
// A text of several statements commits when any of them does, or when one after the first ends the
// transaction (the caller follows only the first); a compound statement (BEGIN NOT ATOMIC, IF ...)
// when any word of its body may. EXECUTE runs what was prepared, which the text does not tell: it is
// taken to commit. Read from the text alone: nothing is asked of the server.
bool commitsByItself(const QString &sql);

}  // namespace platform::db::mysql
