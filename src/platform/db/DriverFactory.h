#pragma once

#include "platform/db/Driver.h"
#include "platform/db/Durability.h"
#include "platform/files/Paths.h"

#include <QStringList>
#include <functional>
#include <memory>

// Where the engines are reached from outside their folders: each function is defined in its
// engine's folder, and this is the one place that picks an engine by the dialect a caller names.
namespace platform::db {

// Opens the SQLite file standing in for a Jet database; throws VbError (3343 when the file is
// not a database).
std::unique_ptr<Driver> openSqliteDriver(const QString &path, Durability durability = Durability::Full);
// Creates an empty database file of the Jet stand-in, the one way one is made (the schema installer
// and the tests build files with it); throws VbError when the file cannot be made.
void createJetDatabase(const QString &path);
// Copies a database file whole, as one consistent snapshot even while other programs write to it
// (a plain file copy would miss what still sits in its write-ahead log). Replaces `to`.
void copyJetDatabase(const QString &from, const QString &to);

// What a copy reads: a file other programs may be writing (read as one consistent snapshot), or a
// template that no one writes (read without locks, so nothing is left beside it afterwards).
enum class CopySource { Live, Template };
// Copies a database file of the Jet stand-in without ever leaving a partial file under `to`: the
// copy is made beside it under a temporary name, `prepare` (when given) finishes it there, and it
// is then put in place as `mode` says. Returns whether this call put its copy in place (false when
// KeepExisting found `to` made by someone else). Failures throw VbError and leave `to` as it was.
bool copyJetFile(const QString &from, const QString &to, CopySource source, Paths::Publish mode,
                 const std::function<void(const QString &copy)> &prepare = {});
// The files the engine writes for the database file at `path`: the file, the companions it keeps
// beside it that exist, and its folder while one of them is still to be made there.
QStringList jetFilesToWrite(const QString &path);
// Why the file at `path` is plainly no database, before any engine opens it, as a sentence that
// names the file ("El archivo /x/SS.mdb está vacío (0 bytes): no es una base de datos."): missing,
// in a folder this user may not enter (never said missing), unreadable for this user, empty, or of
// another format. Empty when it may be one: whether it
// opens is the open's to say.
QString jetFileFault(const QString &path);
// Changes the CREATE text of each table of the Jet file at `path` to what `change` gives for it, in
// one transaction, on a connection of its own; other connections read the definitions again. Only
// the text changes: no row is read or written.
void rewriteJetTables(const QString &path, const std::function<QString(const QString &create)> &change);
// Opens an ODBC data source from a connection text such as "DSN=vorn;UID=...;PWD=...".
std::unique_ptr<Driver> openOdbcDriver(const QString &connectionText);
// The functions and procedures of schema/mysql/functions.sql (FORMAT2, VAL, DATEVALUE, CCUR,
// MaxNum ...) that the translated statements call, or of the script at `scriptPath`. Each is dropped
// and created again on the driver's current database; throws VbError when the file cannot be read or
// a routine fails.
void installMySqlFunctions(Driver &driver);
void installMySqlFunctions(Driver &driver, const QString &scriptPath);

// The syntax of each engine's statements (Driver::syntax()).
const EngineSyntax &sqliteSyntax();
const EngineSyntax &mySqlSyntax();
// The syntax of the engine that speaks `dialect`, for text written before a connection is at hand.
inline const EngineSyntax &syntaxOf(Dialect dialect) {
    return dialect == Dialect::MySql ? mySqlSyntax() : sqliteSyntax();
}

}  // namespace platform::db
