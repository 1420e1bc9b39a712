#include "platform/db/Connection.h"

#include "platform/db/BoundedWait.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/FailedStatement.h"
#include "platform/db/HeldWork.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <atomic>
#include <type_traits>
#include <utility>

namespace platform::db {

namespace {

// The value of `key` in "key=value;key=value" (keys without regard to case), or nothing.
std::optional<QString> setting(const QString &text, const QString &key) {
    for (const QString &part : text.split(';', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf('=');
        if (eq > 0 && part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed();
    }
    return std::nullopt;
}

// Without any "key=value" the text is a file (the temporary database is opened by its path) or
// the bare name of a data source, as the MySQL set-up writes it ("vorn;").
bool isBareDataSourceName(const QString &text) {
    QString name = text.trimmed();
    while (name.endsWith(';')) name.chop(1);
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.contains('.') &&
           !Paths::exists(name);
}

std::unique_ptr<Driver> openByText(const QString &text, Durability durability) {
    if (setting(text, QStringLiteral("DSN"))) return openOdbcDriver(text);
    if (!text.contains('=') && isBareDataSourceName(text))
        return openOdbcDriver(QStringLiteral("DSN=") + text.trimmed().section(';', 0, 0) + ';');
    // A Jet provider text or the path of a file.
    const QString path = text.contains('=') ? setting(text, QStringLiteral("Data Source")).value_or(QString())
                                            : text.trimmed().section(';', 0, 0);
    if (path.isEmpty())
        throw VbError(ErrorCode::ProviderFailure,
                      QStringLiteral("No se especificó el archivo de base de datos."));
    return openSqliteDriver(Paths::resolve(path), durability);
}

}  // namespace

QString jetConnectionText(const QString &path, const QString &password) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=") + password;
}

Connection::Connection() = default;
Connection::~Connection() {
    if (!m_driver) return;
    // What was kept for the end of the work waits for the code that ends work to tell it.
    HeldWork::connectionClosed(this);
    runTransactionEnds();
    if (!BoundedWait::serving()) {
        m_driver.reset();
        return;
    }
    // Destroyed by what a wait serves: the wait may be using the session, on this thread or another.
    BoundedWait::afterWaits(
        [driver = std::shared_ptr<Driver>(std::move(m_driver))]() mutable { driver.reset(); });
}

void Connection::open(const QString &connectionText, Durability durability) {
    BoundedWait::refuseWhileServing();
    if (m_driver) throw VbError(ErrorCode::ProviderFailure, QStringLiteral("La conexión ya está abierta."));
    m_driver = openByText(connectionText, durability);
    m_connectionText = connectionText;
    static std::atomic<std::uint64_t> openings{0};
    m_opening = ++openings;
    HeldWork::connectionOpened(this);
}

void Connection::close() {
    BoundedWait::refuseWhileServing();
    if (!m_driver) throw VbError(ErrorCode::ObjectClosed, QString::fromUtf8(ErrorCode::ObjectClosedText));
    HeldWork::connectionClosed(this);
    runTransactionEnds();
    m_driver->close();
    m_driver.reset();
    m_opening = 0;
    HeldWork::mayHaveEnded();
}

bool Connection::isOpen() const {
    return m_driver != nullptr;
}
int Connection::state() const {
    return m_driver ? AdoState::Open : AdoState::Closed;
}
Dialect Connection::dialect() const {
    return m_driver ? m_driver->dialect() : Dialect::Jet;
}

Driver &Connection::driver() {
    if (!m_driver) throw VbError(ErrorCode::ObjectClosed, QString::fromUtf8(ErrorCode::ObjectClosedText));
    return *m_driver;
}

// A statement (a COMMIT sent as text, one the server undid the transaction for), a commit or a
// rollback may end the thread's work, failed or not: what was held for its end is told then.
template <typename Work>
auto Connection::mayEndWork(Work &&work) {
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            transactionMayHaveEnded();
            HeldWork::mayHaveEnded();
        } else {
            auto result = work();
            transactionMayHaveEnded();
            HeldWork::mayHaveEnded();
            return result;
        }
    } catch (...) {
        transactionMayHaveEnded();
        HeldWork::mayHaveEnded();
        throw;
    }
}

void Connection::whenTransactionEnds(std::function<void()> ended) {
    m_atTransactionEnd.push_back(std::move(ended));
    transactionMayHaveEnded();
}

void Connection::transactionMayHaveEnded() {
    // Nothing ends while a wait serves the windows: every statement of theirs is refused.
    if (m_atTransactionEnd.empty() || BoundedWait::serving()) return;
    if (m_driver) {
        try {
            if (m_driver->inTransaction() || m_driver->transactionOpen()) return;
        } catch (const VbError &) {
            // A session that cannot be asked has lost its transaction with it.
        }
    }
    runTransactionEnds();
}

void Connection::runTransactionEnds() {
    for (const std::function<void()> &ended : std::exchange(m_atTransactionEnd, {})) ended();
}

long Connection::execute(const QString &sql) {
    Driver &engine = driver();
    reportStatement(sql);
    return mayEndWork([&] { return FailedStatement::noting(sql, [&] { return engine.execute(sql); }); });
}
void Connection::beginTrans() {
    driver().begin();
}
void Connection::commitTrans() {
    mayEndWork([this] {
        driver().commit();
        if (m_commitHook) m_commitHook(!inTransaction());
    });
}
void Connection::rollbackTrans() {
    mayEndWork([this] { driver().rollback(); });
}
bool Connection::inTransaction() const {
    return m_driver && m_driver->inTransaction();
}

std::uint64_t Connection::session() const {
    return m_driver ? m_driver->session() : 0;
}
std::optional<std::uint64_t> Connection::changeStamp(const QStringList &tables) {
    if (!m_driver) return std::nullopt;
    return m_driver->changeStamp(tables);
}

}  // namespace platform::db
