#pragma once

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

struct sqlite3;

namespace platform::db {

// What a prepared statement may change each time it runs, as SQLite's authorizer reported it while
// compiling the statement, its triggers included.
struct SqliteWrites {
    std::vector<QByteArray> tables;  // in ASCII lower case, as SQLite compares names
    bool everything = false;         // a rollback, ALTER TABLE, ATTACH or DETACH
};

// Tells a caller that keeps what it read of some tables whether any of them may have changed
// since. Each table has a stamp that moves whenever a statement of this connection that writes it
// runs (or is made again by SQLite for a new schema); every stamp moves on a rollback, and when
// another connection committed anything to the file. Stamps come from one counter of the process,
// so no two connections, and no connection opened later, ever give the same one.
class SqliteChangeStamps {
public:
    SqliteChangeStamps();
    SqliteChangeStamps(const SqliteChangeStamps &) = delete;
    SqliteChangeStamps &operator=(const SqliteChangeStamps &) = delete;

    // Follows every statement compiled on `db` from now on: before its first statement.
    void watch(sqlite3 *db);

    // While SQLite compiles a statement of ours (Compiling), what it may write goes to `writes`.
    // Before one step of it (Running) the stamps of what it writes move, and what SQLite compiles
    // again inside the step (the schema changed) is added to its writes and moves them too.
    enum class Phase { Compiling, Running };
    class Following {
    public:
        Following(SqliteChangeStamps &stamps, SqliteWrites &writes, Phase phase);
        ~Following();
        Following(const Following &) = delete;
        Following &operator=(const Following &) = delete;

    private:
        SqliteChangeStamps &m_stamps;
        SqliteWrites *m_previous;
        bool m_previousRunning;
    };

    // The stamp of `tables` (names without regard to case) given the file's PRAGMA data_version,
    // which moves with other connections' commits only. Nothing once a write was compiled outside
    // the statements this class follows (through the raw handle): its runs cannot be told.
    std::optional<std::uint64_t> stamp(const QStringList &tables, std::int64_t dataVersion);

private:
    static int authorize(void *self, int action, const char *first, const char *second, const char *database,
                         const char *trigger);
    static void rolledBack(void *self);
    void written(const char *table);
    void writtenEverything();
    void moved(const SqliteWrites &writes);

    QHash<QByteArray, std::uint64_t> m_tables;
    std::uint64_t m_everything;
    std::optional<std::int64_t> m_dataVersion;
    SqliteWrites *m_current = nullptr;  // the statement being compiled or run
    bool m_running = false;             // m_current is running (a compilation is a schema retry)
    bool m_trusted = true;
};

}  // namespace platform::db
