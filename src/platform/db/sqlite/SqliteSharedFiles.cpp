#include "platform/db/sqlite/SqliteSharedFiles.h"

#include "platform/files/WriteAccess.h"

#include <sqlite3.h>
#include <QString>
#include <mutex>

namespace platform::db::SqliteSharedFiles {

namespace {

sqlite3_vfs *g_base = nullptr;

// The database a -wal or journal name belongs to: the name less its suffix.
QString databaseOf(const QString &name, const QString &suffix) {
    return name.endsWith(suffix) ? name.chopped(suffix.size()) : QString();
}

int openFile(sqlite3_vfs *, const char *zName, sqlite3_file *file, int flags, int *outFlags) {
    if (zName && (flags & SQLITE_OPEN_CREATE)) {
        const QString name = QString::fromUtf8(zName);
        // The -wal is opened while this connection holds its shared lock on the database, which keeps
        // the last connection of another copy from removing the -wal and -shm made here; the -shm is
        // opened after, by the engine's own code, so it is made here too.
        if (flags & SQLITE_OPEN_WAL) {
            const QString database = databaseOf(name, QStringLiteral("-wal"));
            if (!database.isEmpty()) {
                WriteAccess::prepareBeside(name, database);
                WriteAccess::prepareBeside(database + QStringLiteral("-shm"), database);
            }
        } else if (flags & SQLITE_OPEN_MAIN_JOURNAL) {
            const QString database = databaseOf(name, QStringLiteral("-journal"));
            if (!database.isEmpty()) WriteAccess::prepareBeside(name, database);
        } else if (flags & SQLITE_OPEN_SUPER_JOURNAL) {
            // "<database>-mj" and a random part: it lists the journals of one commit over several files.
            const qsizetype mj = name.lastIndexOf(QStringLiteral("-mj"));
            if (mj > 0) WriteAccess::prepareBeside(name, name.left(mj));
        }
    }
    // SQLite's own layer keeps its state in its own structure: it is called as itself.
    return g_base->xOpen(g_base, zName, file, flags, outFlags);
}

}  // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        static sqlite3_vfs shared{};
        g_base = sqlite3_vfs_find(nullptr);
        if (!g_base) return;
        shared = *g_base;
        shared.pNext = nullptr;
        shared.zName = "tramvale-compartida";
        shared.xOpen = openFile;
        sqlite3_vfs_register(&shared, 1);
    });
}

}  // namespace platform::db::SqliteSharedFiles
