/*
 * Records which tables the statements of a connection may write and turns that into stamps a
 * caller can compare. While a statement compiles, SQLite calls `authorize`, which fills the
 * SqliteWrites that the current `Following` points to; before each step, `Following` moves the
 * stamps of those tables. `stamp` then answers with the greatest stamp that concerns the tables
 * asked about. A write compiled with no `Following` in force ends this for good, since m_trusted
 * is never set back.
 */
#include "platform/db/sqlite/SqliteChangeStamps.h"

#include <sqlite3.h>
#include <algorithm>
#include <atomic>
#include <cstring>

namespace platform::db {

namespace {

// Atomic because connections on different threads draw from the same counter.
std::atomic<std::uint64_t> g_lastStamp{0};

std::uint64_t nextStamp() {
    return ++g_lastStamp;
}

bool named(const char *text, const char *name) {
    return text && sqlite3_stricmp(text, name) == 0;
}

}  // namespace

SqliteChangeStamps::SqliteChangeStamps() : m_everything(nextStamp()) {}

void SqliteChangeStamps::watch(sqlite3 *db) {
    // SQLite keeps the raw `this` and one authorizer per connection: this object must outlive its
    // use by `db`, and setting another authorizer would stop the tracking.
    sqlite3_set_authorizer(db, &SqliteChangeStamps::authorize, this);
    // Also the rollbacks SQLite makes itself (a full disk, a constraint's ROLLBACK).
    sqlite3_rollback_hook(db, &SqliteChangeStamps::rolledBack, this);
}

int SqliteChangeStamps::authorize(void *self, int action, const char *first, const char *second, const char *,
                                  const char *) {
    auto &stamps = *static_cast<SqliteChangeStamps *>(self);
    switch (action) {
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE:
        case SQLITE_CREATE_TABLE:
        case SQLITE_CREATE_TEMP_TABLE:
        case SQLITE_CREATE_VIEW:
        case SQLITE_CREATE_TEMP_VIEW:
        case SQLITE_CREATE_VTABLE:
        case SQLITE_DROP_TABLE:
        case SQLITE_DROP_TEMP_TABLE:
        case SQLITE_DROP_VIEW:
        case SQLITE_DROP_TEMP_VIEW:
        case SQLITE_DROP_VTABLE:
            // A table or view of that name made or dropped changes what the name reads too.
            stamps.written(first);
            break;
        case SQLITE_ALTER_TABLE:  // a rename may give a table a watched name
        case SQLITE_ATTACH:
        case SQLITE_DETACH:
            stamps.writtenEverything();
            break;
        case SQLITE_TRANSACTION:
        case SQLITE_SAVEPOINT:
            // The rollback hook does not fire for ROLLBACK TO a savepoint, so that one is caught
            // here.
            if (named(first, "ROLLBACK")) stamps.writtenEverything();
            break;
        case SQLITE_PRAGMA:
            // Cascades of foreign keys write tables no statement names: nothing is told from then on.
            if (named(first, "foreign_keys") && second) stamps.m_trusted = false;
            break;
        default:
            break;
    }
    // Always allows the action: the authorizer is used to observe, not to refuse.
    return SQLITE_OK;
}

void SqliteChangeStamps::rolledBack(void *self) {
    static_cast<SqliteChangeStamps *>(self)->m_everything = nextStamp();
}

void SqliteChangeStamps::written(const char *table) {
    if (!m_current) {
        m_trusted = false;
        return;
    }
    const QByteArray name = QByteArray(table ? table : "").toLower();
    std::vector<QByteArray> &tables = m_current->tables;
    if (std::find(tables.begin(), tables.end(), name) == tables.end()) tables.push_back(name);
    // The step moved the stamps before SQLite compiled again, so a table found now must be moved
    // here.
    if (m_running) m_tables[name] = nextStamp();
}

void SqliteChangeStamps::writtenEverything() {
    if (!m_current) {
        m_trusted = false;
        return;
    }
    m_current->everything = true;
    if (m_running) m_everything = nextStamp();
}

void SqliteChangeStamps::moved(const SqliteWrites &writes) {
    // A statement that writes nothing takes no stamp, so reads leave the answers of `stamp`
    // unchanged.
    if (!writes.everything && writes.tables.empty()) return;
    const std::uint64_t now = nextStamp();
    if (writes.everything) m_everything = now;
    for (const QByteArray &table : writes.tables) m_tables[table] = now;
}

// The previous target is saved and put back by the destructor, so these objects can nest but must
// end in reverse order.
SqliteChangeStamps::Following::Following(SqliteChangeStamps &stamps, SqliteWrites &writes, Phase phase)
    : m_stamps(stamps), m_previous(stamps.m_current), m_previousRunning(stamps.m_running) {
    if (phase == Phase::Running) stamps.moved(writes);
    stamps.m_current = &writes;
    stamps.m_running = phase == Phase::Running;
}

SqliteChangeStamps::Following::~Following() {
    m_stamps.m_current = m_previous;
    m_stamps.m_running = m_previousRunning;
}

std::optional<std::uint64_t> SqliteChangeStamps::stamp(const QStringList &tables, std::int64_t dataVersion) {
    if (!m_trusted) return std::nullopt;
    // The first call finds no version kept and so also moves everything.
    if (m_dataVersion != dataVersion) {
        m_dataVersion = dataVersion;
        m_everything = nextStamp();
    }
    // Every stamp is newer than all before it: the greatest moves with any of them.
    std::uint64_t greatest = m_everything;
    // With m_everything at 7, a at 5 and b at 9, asking for a gives 7 and for a and b gives 9. A
    // table with no stamp of its own counts as m_everything.
    for (const QString &table : tables) {
        const auto found = m_tables.constFind(table.toUtf8().toLower());
        if (found != m_tables.constEnd()) greatest = std::max(greatest, *found);
    }
    return greatest;
}

}  // namespace platform::db
