#pragma once

#include <QString>

namespace platform::db::mysql {

// Whether the statement is a SELECT of the server's named-lock functions (GET_LOCK, RELEASE_LOCK and
// their like) over literals and the built-in functions that make a lock's name, and nothing else: it
// reads and writes no table, so it does the same inside a transaction as outside one and leaves
// nothing for a commit. Anything else in the text (a FROM, a column, a comment) answers false.
bool callsNamedLocksOnly(const QString &sql);

}  // namespace platform::db::mysql
