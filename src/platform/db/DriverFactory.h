#pragma once

#include "platform/db/Driver.h"
#include "platform/db/Durability.h"

#include <QStringList>
#include <memory>

namespace platform::db {

// Opens the SQLite file standing in for a Jet database; throws VbError (3343 when the file is
// not a database).
std::unique_ptr<Driver> openSqliteDriver(const QString &path, Durability durability = Durability::Full);
// Creates an empty database file of the Jet stand-in (the schema and the tests build files with
// it); throws VbError when the file cannot be made.
void createJetDatabase(const QString &path);
// Copies a database file whole, as one consistent snapshot even while other programs write to it
// (a plain file copy would miss what still sits in its write-ahead log). Replaces `to`.
void copyJetDatabase(const QString &from, const QString &to);
// The files the engine writes for the database file at `path`: the file, the companions it keeps
// beside it that exist, and its folder while one of them is still to be made there.
QStringList jetFilesToWrite(const QString &path);
// Why the file at `path` is plainly no database, before any engine opens it, as a sentence that
// names the file ("El archivo /x/SS.mdb está vacío (0 bytes): no es una base de datos."): missing,
// unreadable for this user, empty, or of another format. Empty when it may be one: whether it
// opens is the open's to say.
QString jetFileFault(const QString &path);
// Opens an ODBC data source from a connection text such as "DSN=vorn;UID=...;PWD=...".
std::unique_ptr<Driver> openOdbcDriver(const QString &connectionText);

}  // namespace platform::db
