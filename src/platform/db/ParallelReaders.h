#pragma once

#include "platform/db/RowStore.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class Connection;

// Connections of their own to the database of a server's connection, each read from a thread of its
// own: a search that must read every row of a large table reads it in key ranges at once, one range
// a connection, so the server's accent-folding LIKE runs on several cores. They are opened for one
// read and closed when it ends, and only as many as the server can spare: a lookup window left up in
// many copies must not take the connections other copies and programs need.
class ParallelReaders {
public:
    // Below this many keys between a table's ends one statement reads it sooner than several.
    static constexpr long kMinimumKeys = 100000;
    // Connections the readers leave free on the server for everyone else: a tenth of what it
    // allows, and never fewer than this.
    static constexpr long kServerReserve = 10;

    // `parts` connections at most, 0 for as many as the machine has cores, from 2 to 4.
    explicit ParallelReaders(int parts = 0, long minimumKeys = kMinimumKeys);
    ~ParallelReaders();
    ParallelReaders(const ParallelReaders &) = delete;
    ParallelReaders &operator=(const ParallelReaders &) = delete;

    int parts() const { return m_parts; }
    long minimumKeys() const { return m_minimumKeys; }

    // Runs the statements (at most parts()) at once, each on a connection of its own, or several
    // in turn on one when the server spares fewer connections than statements, and gives the rows of
    // each in turn; the connections are closed before it returns. Nothing when `main` reaches no
    // server (EngineSyntax::connectionCountStatements), holds a transaction open (the others would not see
    // its rows), when the server spares fewer than two connections, or when any statement or connection
    // failed: the caller reads in one statement then. Never throws. The first time the server keeps the
    // readers off for a reason (it does not tell what is in use, spares too few connections, or refuses a
    // reader's connection) the log is told why.
    std::optional<std::vector<RowStore>> read(Connection &main, const std::vector<QString> &statements);
    // How many connections the server spares now for `main`'s account: what it allows less what is
    // in use, less the reserve; 0 for an engine without a server. Throws VbError when the server
    // cannot be asked.
    static long spareConnections(Connection &main);

    // Where the readers tell why they are off: the activity log, which the layers above install;
    // nowhere until then.
    using Log = std::function<void(const QString &text)>;
    static void installLog(Log log);
    // Closes the connections of a read still open (none once read() has returned).
    void close();

private:
    bool open(Connection &main, size_t count);
    // Why the readers are off: told to the log once each in the readers' life.
    enum class Off : unsigned { CannotCount = 1, NoneSpare = 2, CannotConnect = 4 };
    void tellOff(Off why, const QString &detail = {});

    int m_parts;
    long m_minimumKeys;
    unsigned m_toldOff = 0;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

}  // namespace platform::db
