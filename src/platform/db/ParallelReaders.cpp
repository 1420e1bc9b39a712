#include "platform/db/ParallelReaders.h"

#include "platform/db/Connection.h"
#include "platform/db/MySqlNames.h"
#include "platform/db/OdbcDriver.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace platform::db {

namespace {

// A part that meets a lock gives up before the wait would show its notice, which paints the
// windows: only the main thread may. The single statement read instead waits as usual.
constexpr int kPartLockWaitMs = 500;

int partsFor(int asked) {
    if (asked > 0) return asked;
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores, 2, 4);
}

}  // namespace

ParallelReaders::ParallelReaders(int parts, long minimumKeys)
    : m_parts(partsFor(parts)), m_minimumKeys(std::max(1L, minimumKeys)) {}

ParallelReaders::~ParallelReaders() {
    close();
}

void ParallelReaders::close() {
    for (const std::unique_ptr<Connection> &connection : m_connections) {
        try {
            if (connection->isOpen()) connection->close();
        } catch (const VbError &) {
            // The server drops what a connection left behind.
        }
    }
    m_connections.clear();
}

bool ParallelReaders::open(Connection &main, size_t count) {
    auto *odbc = dynamic_cast<OdbcDriver *>(&main.driver());
    if (!odbc || main.inTransaction() || odbc->transactionOpen()) return false;
    const QString ask = QStringLiteral("SELECT DATABASE()");
    main.reportStatement(ask);
    const QueryResult current = odbc->query(ask);
    const QString database = current.rows.empty() || current.rows.front().empty()
                                 ? QString()
                                 : current.rows.front().front().toString();
    // Another data source or database since the last search: the connections follow it.
    if (main.connectionString() != m_connectionText || database != m_database) close();
    m_connectionText = main.connectionString();
    m_database = database;
    while (m_connections.size() < count) {
        auto connection = std::make_unique<Connection>();
        connection->open(m_connectionText);
        auto *part = dynamic_cast<OdbcDriver *>(&connection->driver());
        if (!part) return false;
        part->setLockWait(kPartLockWaitMs);
        if (!m_database.isEmpty()) connection->execute("USE " + mysql::quoteName(m_database));
        m_connections.push_back(std::move(connection));
    }
    return true;
}

std::optional<std::vector<RowStore>> ParallelReaders::read(Connection &main,
                                                           const std::vector<QString> &statements) {
    if (statements.empty() || statements.size() > size_t(m_parts)) return std::nullopt;
    try {
        if (!open(main, statements.size())) return std::nullopt;
    } catch (const VbError &) {
        close();
        return std::nullopt;
    }
    std::vector<RowStore> rows(statements.size());
    // One flag a part, each written by its own thread alone and read after the joins.
    std::vector<char> failed(statements.size(), 0);
    try {
        std::vector<std::jthread> threads;
        threads.reserve(statements.size());
        for (size_t i = 0; i < statements.size(); ++i)
            threads.emplace_back([&, i] {
                // Nothing may leave the thread: a failed part only sends the caller to one statement.
                try {
                    rows[i] = m_connections[i]->driver().queryStored(statements[i]).rows;
                } catch (...) {
                    failed[i] = 1;
                }
            });
    } catch (const std::system_error &) {
        // No thread to spare: the threads begun are joined as the vector goes.
        failed.front() = 1;
    }
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) {
        // A connection that failed may be in any state: the next search opens fresh ones.
        close();
        return std::nullopt;
    }
    return rows;
}

}  // namespace platform::db
