/*
 * Builds databases by running SQL text files, found under one schema folder, against a connection.
 * A file is read and split into statements, which are then executed in order. For the
 * SQLite-backed databases the empty file is created first, the connection is opened on it, and the
 * tables follow; the family tables instead go to a connection the caller has already opened, whose
 * dialect picks the file.
 */
#include "data/SchemaInstaller.h"

#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace schema {

namespace {

// Being a local static, the value is built on first use and shared by the whole process. Empty
// means that no override is set.
QString &folderOverride() {
    static QString folder;
    return folder;
}

// VB's numbers for a file that is not there and for one that already exists.
constexpr long FileNotFound = 53;
constexpr long FileAlreadyExists = 58;

void createFileAndRun(const QString &path, const QString &relativePath) {
    platform::db::Connection connection;
    createJetDatabase(connection, path);
    runFile(connection, relativePath);
    connection.close();
}

}  // namespace

QString schemaFolder() {
    if (!folderOverride().isEmpty()) return folderOverride();
    return platform::Paths::schemaFolder();
}

void setSchemaFolder(const QString &folder) {
    folderOverride() = folder;
}

// Only a line holding nothing but ";" separates statements, so semicolons within a longer line
// stay in the text, as a procedure body needs. For the lines "A;", "B", ";", "C" the result is
// "A;\nB" and "C": the last block needs no terminator.
QStringList splitStatements(const QString &sqlText) {
    QStringList statements;
    QStringList current;
    auto flush = [&] {
        const QString statement = current.join('\n').trimmed();
        if (!statement.isEmpty()) statements << statement;
        current.clear();
    };
    for (const QString &line : sqlText.split('\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("--"))) continue;
        if (trimmed == QStringLiteral(";")) {
            flush();
            continue;
        }
        current << line;
    }
    flush();
    return statements;
}

QStringList readStatements(const QString &relativePath) {
    const QString path = QDir(schemaFolder()).filePath(relativePath);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw platform::VbError(FileNotFound, QStringLiteral("No se encuentra el archivo ") + path);
    return splitStatements(QString::fromUtf8(file.readAll()));
}

// The whole file is read before the first execute, so a missing file throws with no statement run.
void runFile(platform::db::Connection &connection, const QString &relativePath) {
    for (const QString &statement : readStatements(relativePath)) connection.execute(statement);
}

QString familyFile(platform::db::Dialect dialect) {
    return dialect == platform::db::Dialect::MySql ? QStringLiteral("mysql/family.sql")
                                                   : QStringLiteral("jet/family.sql");
}

void createFamilyDatabase(platform::db::Connection &connection) {
    runFile(connection, familyFile(connection.dialect()));
    // The server also needs the Jet functions that the translated statements call.
    if (connection.dialect() == platform::db::Dialect::MySql)
        platform::db::installMySqlFunctions(
            connection.driver(), QDir(schemaFolder()).filePath(QStringLiteral("mysql/functions.sql")));
}

QString jetConnectionText(const QString &path) {
    // The qualification matters: the bare name would find this same function and recurse without
    // end.
    return platform::db::jetConnectionText(path);
}

void createEmptyJetFile(const QString &path) {
    if (QFileInfo::exists(path))
        throw platform::VbError(FileAlreadyExists, QStringLiteral("El archivo ya existe: ") + path);
    // The failure is rethrown under the single number NotADatabase; the original number is
    // dropped, while its description stays at the end of the message.
    try {
        platform::db::createJetDatabase(path);
    } catch (const platform::VbError &e) {
        throw platform::VbError(
            platform::db::ErrorCode::NotADatabase,
            QStringLiteral("No se pudo crear la base de datos ") + path + ": " + e.description());
    }
}

void createJetDatabase(platform::db::Connection &connection, const QString &path) {
    createEmptyJetFile(path);
    connection.open(jetConnectionText(path));
}

void createTemporalTemplate(const QString &path) {
    createFileAndRun(path, QStringLiteral("jet/temporal.sql"));
}

void createIdiomas(const QString &path) {
    createFileAndRun(path, QStringLiteral("jet/idiomas.sql"));
}

}  // namespace schema
