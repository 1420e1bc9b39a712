#pragma once

#include "platform/db/RowStore.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {

class Connection;

// Connections of their own to the database of a MySQL connection, each read from a thread of its
// own: a search that must read every row of a large table reads it in key ranges at once, one range
// a connection, so the server's accent-folding LIKE runs on several cores. Kept while a lookup
// window is up, so a keystroke opens none; closed with the window.
class ParallelReaders {
public:
    // Below this many keys between a table's ends one statement reads it sooner than several.
    static constexpr long kMinimumKeys = 100000;

    // `parts` connections, 0 for as many as the machine has cores, from 2 to 4.
    explicit ParallelReaders(int parts = 0, long minimumKeys = kMinimumKeys);
    ~ParallelReaders();
    ParallelReaders(const ParallelReaders &) = delete;
    ParallelReaders &operator=(const ParallelReaders &) = delete;

    int parts() const { return m_parts; }
    long minimumKeys() const { return m_minimumKeys; }

    // Runs each statement (at most parts()) on a connection of its own, all at once, and gives the
    // rows of each in turn. Nothing when `main` is no MySQL connection, holds a transaction open
    // (the others would not see its rows), or when any statement or connection failed: the caller
    // reads in one statement then. Never throws.
    std::optional<std::vector<RowStore>> read(Connection &main, const std::vector<QString> &statements);
    // Closes the connections; the next read opens them again.
    void close();

private:
    bool open(Connection &main, size_t count);

    int m_parts;
    long m_minimumKeys;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QString m_connectionText;
    QString m_database;
};

}  // namespace platform::db
