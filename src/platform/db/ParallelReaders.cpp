#include "platform/db/ParallelReaders.h"

#include "platform/db/Connection.h"
#include "platform/db/EngineSyntax.h"
#include "platform/db/ErrorCodes.h"
#include "platform/runtime/ErrorState.h"

#include <algorithm>
#include <atomic>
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

// Of the engine's statements that count connections, the one that answered last is asked first.
std::atomic<int> g_countAnswered{0};

ParallelReaders::Log &installedLog() {
    static ParallelReaders::Log log;
    return log;
}

}  // namespace

void ParallelReaders::installLog(Log log) {
    installedLog() = std::move(log);
}

void ParallelReaders::tellOff(Off why, const QString &detail) {
    if (m_toldOff & unsigned(why)) return;
    m_toldOff |= unsigned(why);
    const QString said =
        why == Off::CannotCount
            ? QStringLiteral("el servidor no informa cuántas conexiones están en uso (") + detail + ')'
        : why == Off::NoneSpare ? QStringLiteral("el servidor no tiene conexiones libres para ellas")
                                : QStringLiteral("no se pudo abrir una conexión de lectura (") + detail + ')';
    if (installedLog()) installedLog()(QStringLiteral("Búsquedas sin lecturas en paralelo: ") + said + '.');
}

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

long ParallelReaders::spareConnections(Connection &main) {
    if (!main.isOpen()) return 0;
    const QStringList asks = main.syntax().connectionCountStatements();
    if (asks.isEmpty()) return 0;
    Driver &server = main.driver();
    const int first = g_countAnswered.load();
    std::optional<VbError> failure;
    for (int i = 0; i < int(asks.size()); ++i) {
        const int at = (first + i) % int(asks.size());
        const QString &ask = asks[at];
        QueryResult answer;
        try {
            main.reportStatement(ask);
            answer = server.query(ask);
        } catch (const VbError &error) {
            failure = error;
            continue;
        }
        if (answer.rows.empty() || answer.rows.front().size() < 4 || answer.rows.front()[2].isNull())
            continue;
        g_countAnswered = at;
        const std::vector<QVariant> &row = answer.rows.front();
        const auto spare = [](long allowed, long used) {
            return allowed - used - std::max(kServerReserve, allowed / 10);
        };
        long spareNow = spare(row[0].toLongLong(), row[2].toLongLong());
        if (const long userLimit = row[1].toLongLong(); userLimit > 0)
            spareNow = std::min(spareNow, spare(userLimit, row[3].toLongLong()));
        return std::max(0L, spareNow);
    }
    if (failure) throw *failure;
    throw VbError(ErrorCode::ProviderFailure, QStringLiteral("sus tablas de estado no lo dicen"));
}

bool ParallelReaders::open(Connection &main, size_t count) {
    // Only a server spares connections.
    if (!main.isOpen()) return false;
    const EngineSyntax &syntax = main.syntax();
    if (syntax.connectionCountStatements().isEmpty() || main.inTransaction() ||
        main.driver().transactionOpen())
        return false;
    try {
        count = std::min(count, size_t(spareConnections(main)));
    } catch (const VbError &error) {
        tellOff(Off::CannotCount, error.description());
        return false;
    }
    // One reader reads no sooner than the main connection alone.
    if (count < 2) {
        tellOff(Off::NoneSpare);
        return false;
    }
    // The readers work in the database the main connection is in, whatever its text names.
    QString database;
    if (const QString ask = syntax.currentDatabaseStatement(); !ask.isEmpty()) {
        main.reportStatement(ask);
        const QueryResult current = main.driver().query(ask);
        if (!current.rows.empty() && !current.rows.front().empty())
            database = current.rows.front().front().toString();
    }
    while (m_connections.size() < count) {
        auto connection = std::make_unique<Connection>();
        connection->open(main.connectionString());
        if (&connection->syntax() != &syntax) return false;
        connection->driver().setLockWait(kPartLockWaitMs);
        if (!database.isEmpty()) connection->execute(syntax.useDatabaseStatement(database));
        m_connections.push_back(std::move(connection));
    }
    return true;
}

std::optional<std::vector<RowStore>> ParallelReaders::read(Connection &main,
                                                           const std::vector<QString> &statements) {
    // Whatever happens, the connections go when the read ends: a window left up holds none.
    struct Closing {
        ParallelReaders &readers;
        ~Closing() { readers.close(); }
    } closing{*this};
    if (statements.empty() || statements.size() > size_t(m_parts)) return std::nullopt;
    try {
        if (!open(main, statements.size())) return std::nullopt;
    } catch (const VbError &error) {
        tellOff(Off::CannotConnect, error.description());
        return std::nullopt;
    }
    std::vector<RowStore> rows(statements.size());
    // One flag a statement, each written by the thread that runs it alone and read after the joins.
    std::vector<char> failed(statements.size(), 0);
    const size_t readers = m_connections.size();
    try {
        std::vector<std::jthread> threads;
        threads.reserve(readers);
        for (size_t t = 0; t < readers; ++t)
            threads.emplace_back([&, t] {
                // Nothing may leave the thread: a failed part only sends the caller to one statement.
                for (size_t i = t; i < statements.size(); i += readers) {
                    try {
                        rows[i] = m_connections[t]->driver().queryStored(statements[i]).rows;
                    } catch (...) {
                        failed[i] = 1;
                    }
                }
            });
    } catch (const std::system_error &) {
        // No thread to spare: the threads begun are joined as the vector goes.
        failed.front() = 1;
    }
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return std::nullopt;
    return rows;
}

}  // namespace platform::db
