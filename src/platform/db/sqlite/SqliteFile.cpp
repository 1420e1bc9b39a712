/*
 * Opens a SQLite file directly to repair the CREATE text of its tables, and tells why a path
 * cannot be used as a database. The repair reads every table definition through one connection,
 * passes each to the caller's function and writes back the ones that differ in a single
 * transaction. Result codes that fail on opening, preparing or executing go through
 * SqliteErrors::raise and so arrive as exceptions. The diagnosis opens no SQLite connection: it
 * asks the file system and reads the first bytes itself.
 */
#include "platform/db/sqlite/SqliteFile.h"

#include "platform/db/DriverFactory.h"
#include "platform/db/SqlQuote.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "platform/db/sqlite/SqliteHandleSettings.h"
#include "platform/db/sqlite/SqliteSharedFiles.h"
#include "platform/files/FolderReach.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace platform::db {

namespace {
QString columnText(sqlite3_stmt *st, int column) {
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)));
}
}  // namespace

SqliteFile::SqliteFile(const QString &path) {
    SqliteSharedFiles::install();
    // Without SQLITE_OPEN_CREATE, a mistyped path fails here instead of leaving a new empty
    // database behind.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite hands a handle back even when the open fails; the destructor will not run.
        sqlite3_close(m_db);
        // The handle is gone by now, so raise gets null and takes its text from the result code
        // alone.
        m_db = nullptr;
        SqliteErrors::raise(nullptr, rc);
    }
    // Extended codes let raise tell a duplicate key from other constraint failures, and a refused
    // write from other I/O errors.
    sqlite3_extended_result_codes(m_db, 1);
    waitForLocks(m_db);
    // It repairs the family database and its copies: what it commits must be on the disk.
    try {
        execute(durabilityPragma(Durability::Full));
    } catch (...) {
        // A constructor that throws never reaches its destructor, so the handle is closed by hand.
        sqlite3_close(m_db);
        throw;
    }
}

SqliteFile::~SqliteFile() {
    sqlite3_close(m_db);
}

void SqliteFile::execute(const QString &sql) {
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) SqliteErrors::raise(m_db, rc);
}

long long SqliteFile::integer(const char *sql) {
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) SqliteErrors::raise(m_db, rc);
    const long long value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return value;
}

std::vector<std::pair<QString, QString>> SqliteFile::tables() {
    std::vector<std::pair<QString, QString>> list;
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v2(
        m_db, "SELECT name, sql FROM sqlite_schema WHERE type = 'table' AND sql IS NOT NULL", -1, &st,
        nullptr);
    if (rc != SQLITE_OK) SqliteErrors::raise(m_db, rc);
    while (sqlite3_step(st) == SQLITE_ROW) list.emplace_back(columnText(st, 0), columnText(st, 1));
    sqlite3_finalize(st);
    return list;
}

// Only the text of the definitions changes, which SQLite allows through its writable schema.
void rewriteJetTables(const QString &path, const std::function<QString(const QString &create)> &change) {
    SqliteFile file(path);
    std::vector<std::pair<QString, QString>> changed;
    for (const auto &[name, sql] : file.tables()) {
        const QString rewritten = change(sql);
        if (rewritten != sql) changed.emplace_back(name, rewritten);
    }
    // With nothing to change, the file is left without a transaction or a new schema version.
    if (changed.empty()) return;
    // If a later step throws, the destructor of `file` closes the connection and SQLite rolls the
    // open transaction back, so the definitions change together or not at all.
    file.execute(QStringLiteral("BEGIN"));
    // Read inside the transaction, then written back one higher: 41 becomes 42.
    const long long version = file.integer("PRAGMA schema_version");
    file.execute(QStringLiteral("PRAGMA writable_schema = ON"));
    for (const auto &[name, sql] : changed)
        file.execute("UPDATE sqlite_schema SET sql = " + SqlQuote::text(sql) +
                     " WHERE type = 'table' AND name = " + SqlQuote::text(name));
    // Other connections to the file read the definitions again.
    file.execute("PRAGMA schema_version = " + SqlQuote::number(version + 1));
    file.execute(QStringLiteral("PRAGMA writable_schema = OFF"));
    file.execute(QStringLiteral("COMMIT"));
}

// Returns an empty string when no fault is found, otherwise a sentence for the user. The checks
// run from the path inwards, so the first one that fails names the nearest cause.
QString jetFileFault(const QString &path) {
    const QString archivo = QStringLiteral("El archivo ") + path;
    struct stat estado {};
    if (::stat(QFile::encodeName(path).constData(), &estado) != 0) {
        // Copied at once, because the calls that build the message may overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) return archivo + QStringLiteral(" no existe.");
        // A file in a folder this user may not enter is there all the same: saying it is missing
        // would send the clerk to look for it.
        if (error == EACCES)
            return QStringLiteral("Este usuario no tiene permiso para entrar en la carpeta ") +
                   FolderReach::of(QFileInfo(path).absolutePath()).blocking +
                   QStringLiteral(", que contiene el archivo ") + path + QLatin1Char('.');
        return archivo + QStringLiteral(" no se puede leer (error ") + QString::number(error) +
               QStringLiteral(").");
    }
    const QFileInfo info(path);
    if (info.isDir()) return archivo + QStringLiteral(" es una carpeta, no una base de datos.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Este usuario no tiene permiso para leer el archivo ") + path +
               QLatin1Char('.');
    // Told apart from a wrong header because SQLite itself accepts a zero-byte file as an empty
    // database.
    if (info.size() == 0) return archivo + QStringLiteral(" está vacío (0 bytes): no es una base de datos.");
    // Every file of the engine begins with these 16 bytes.
    static constexpr char kHeader[] = "SQLite format 3";
    // The array holds 15 characters and the closing NUL, which is part of the header, hence 16
    // bytes. A shorter file fails the size test before memcmp could read past its end.
    const QByteArray start = file.read(sizeof kHeader);
    if (start.size() < qsizetype(sizeof kHeader) ||
        std::memcmp(start.constData(), kHeader, sizeof kHeader) != 0)
        return archivo + QStringLiteral(" no es una base de datos: su contenido no tiene el formato de una.");
    return QString();
}

}  // namespace platform::db
