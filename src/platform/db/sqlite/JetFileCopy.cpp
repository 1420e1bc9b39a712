/*
 * Copies a SQLite database through the backup API into a temporary file beside the destination and
 * publishes it under its final name once complete. `copyJetFile` drives the steps: copy, file
 * mode, the caller's `prepare`, then publishing. Both handles live inside `copyInto`, so they are
 * closed before `prepare` touches the copy and before the clean-up deletes it.
 */
#include "platform/db/DriverFactory.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "platform/db/sqlite/SqliteHandleSettings.h"
#include "platform/db/sqlite/SqliteSharedFiles.h"
#include "platform/files/WriteAccess.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <memory>

namespace platform::db {

namespace {

// An open SQLite handle closed on every way out.
class Handle {
public:
    Handle(const QString &name, int flags) {
        SqliteSharedFiles::install();
        const int rc = sqlite3_open_v2(name.toUtf8().constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // SQLite can hand back a handle even when opening fails, and a constructor that throws
            // gets no destructor call. The error is raised first because its message is read from
            // the handle, which is closed afterwards.
            try {
                fail(rc);
            } catch (...) {
                sqlite3_close(m_db);
                throw;
            }
        }
        waitForLocks(m_db);
    }
    ~Handle() { sqlite3_close(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    sqlite3 *get() const { return m_db; }
    [[noreturn]] void fail(int rc) const { SqliteErrors::raise(m_db, rc); }

private:
    sqlite3 *m_db = nullptr;
};

// A template is immutable: SQLite then takes no locks and makes no -wal or -shm for it.
QString sourceName(const QString &from, CopySource source) {
    if (source == CopySource::Live) return from;
    // Encoding keeps a ? or # in the path from being read as part of the URI: "/a b?.db" becomes
    // "file:/a%20b%3F.db?immutable=1". Slashes stay as they are.
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(from, "/")) +
           QStringLiteral("?immutable=1");
}

// A copy that cannot even be started says which file could not be made.
std::unique_ptr<Handle> startCopy(const QString &copy, const QString &to) {
    try {
        return std::make_unique<Handle>(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    } catch (const VbError &e) {
        // The error number is kept, but the text names the destination the caller asked for, not
        // the temporary file.
        throw VbError(e.number(), QStringLiteral("No se pudo crear el archivo '%1'.").arg(to));
    }
}

void copyInto(const QString &from, CopySource source, const QString &copy, const QString &to) {
    const Handle in(sourceName(from, source), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    const auto target = startCopy(copy, to);
    const Handle &out = *target;
    // The copy takes its name only once it is complete, and must be whole on the disk by then.
    const QByteArray durable = durabilityPragma(Durability::Full).toUtf8();
    if (const int rc = sqlite3_exec(out.get(), durable.constData(), nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        out.fail(rc);
    sqlite3_backup *backup = sqlite3_backup_init(out.get(), "main", in.get(), "main");
    // -1 copies all pages in one call, which answers SQLITE_DONE on success. When the backup
    // cannot start, its error is held by the destination handle.
    int rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(out.get());
    if (backup) sqlite3_backup_finish(backup);
    // Set after the copy because the backup overwrites the header, where the journal mode is
    // stored. It also turns SQLITE_DONE into SQLITE_OK, so the check below sees any other code as
    // a failure.
    if (rc == SQLITE_DONE)
        rc = sqlite3_exec(out.get(), "PRAGMA journal_mode=WAL;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) out.fail(rc);
}

}  // namespace

bool copyJetFile(const QString &from, const QString &to, CopySource source, Paths::Publish mode,
                 const std::function<void(const QString &copy)> &prepare) {
    if (!QFileInfo(from).isFile())
        throw VbError(ErrorCode::ProviderFailure,
                      QStringLiteral("No se pudo encontrar el archivo '%1'.").arg(from));
    const QString copy = Paths::temporaryBeside(to);
    try {
        copyInto(from, source, copy, to);
        WriteAccess::giveNewFileMode(copy);
        if (prepare) prepare(copy);
    } catch (...) {
        // SQLite may have left companions beside the unfinished copy, so they go with it; removing
        // one that does not exist does no harm.
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(copy + QLatin1String(suffix));
        throw;
    }
    if (Paths::publish(copy, to, mode)) return true;
    // Losing to an existing file is an ordinary outcome under KeepExisting; otherwise a failed
    // publish is an error.
    if (mode == Paths::Publish::KeepExisting && QFileInfo::exists(to)) return false;
    throw VbError(ErrorCode::ProviderFailure, QStringLiteral("No se pudo crear el archivo '%1'.").arg(to));
}

}  // namespace platform::db
