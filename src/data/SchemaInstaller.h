#pragma once

#include "platform/db/AdoTypes.h"

#include <QString>
#include <QStringList>

namespace platform::db {
class Connection;
}

// Creates the family database, the temporary-database template and IDIOMAS from the SQL files of
// schema/. Failures throw platform::VbError.
namespace schema {

// The folder of the SQL files: set by setSchemaFolder, else platform::Paths::schemaFolder() (the
// environment variable TRAMVALE_SCHEMA_DIR, else schema/ of the data files beside the executable).
QString schemaFolder();
void setSchemaFolder(const QString &folder);  // an empty folder restores the default

// The statements of a schema text: blocks ended by a line holding only ";", comment lines ("--")
// dropped, empty blocks left out.
QStringList splitStatements(const QString &sqlText);
// The statements of a file of the schema folder ("jet/family.sql").
QStringList readStatements(const QString &relativePath);
// Runs the statements of a file of the schema folder one by one on the connection.
void runFile(platform::db::Connection &connection, const QString &relativePath);

// The file of the family tables for a dialect: "jet/family.sql" or "mysql/family.sql".
QString familyFile(platform::db::Dialect dialect);
// Creates the family tables on an open connection, in the connection's dialect; on a MySQL server
// also the functions and procedures of mysql/functions.sql.
void createFamilyDatabase(platform::db::Connection &connection);

// The connection text of the SQLite file standing in for a Jet database.
QString jetConnectionText(const QString &path);
// Creates an empty SQLite database file (replacing nothing: an existing file is an error).
void createEmptyJetFile(const QString &path);
// Creates the file and opens the connection on it.
void createJetDatabase(platform::db::Connection &connection, const QString &path);

// New files holding the template of the per-user temporary database and the translation tables.
void createTemporalTemplate(const QString &path);
void createIdiomas(const QString &path);

}  // namespace schema
