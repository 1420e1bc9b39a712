#include "platform/db/odbc/OdbcDriver.h"

#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/mysql/MySqlImplicitCommit.h"
#include "platform/db/mysql/MySqlInsertValues.h"
#include "platform/db/mysql/MySqlLockCalls.h"
#include "platform/db/mysql/MySqlNames.h"
#include "platform/db/mysql/MySqlQueryValues.h"
#include "platform/db/mysql/MySqlRowWrites.h"
#include "platform/db/mysql/MySqlWords.h"
#include "platform/db/odbc/OdbcError.h"
#include "platform/db/odbc/OdbcRowCursor.h"
#include "platform/db/odbc/OdbcStatement.h"
#include "platform/db/odbc/OdbcTextProbe.h"

#include <sqlext.h>
#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace platform::db {

namespace {

// Splits "a=1;b={x;y};c" at the semicolons that are not inside braces.
QStringList connectionParts(const QString &text) {
    QStringList parts;
    QString current;
    int depth = 0;
    for (QChar c : text) {
        if (c == '{') ++depth;
        if (c == '}' && depth > 0) --depth;
        if (c == ';' && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current.trimmed();
    parts.removeAll(QString());
    return parts;
}

// The statement's first word, after blanks.
QStringView firstWord(const QString &sql) {
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    const qsizetype from = i;
    while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == '_')) ++i;
    return QStringView(sql).sliced(from, i - from);
}

// Whether the statement starts with the keyword, in any case, after blanks.
bool firstWordIs(const QString &sql, const char *word) {
    return mysql::sameIgnoringCase(firstWord(sql), QLatin1String(word));
}

// The system's statements group by expressions without naming every column and write texts in
// double quotes as Jet does: two server modes would break them, whatever the server's default.
// A backslash is always plain text, so a value quoted by SqlQuote is safe whether or not its
// statement passes through the dialect translation.
const QString kSessionMode = QStringLiteral(
    "SET SESSION sql_mode = TRIM(BOTH ',' FROM CONCAT(REPLACE(REPLACE(REPLACE(CONCAT(',', "
    "@@SESSION.sql_mode, ','),"
    " ',ONLY_FULL_GROUP_BY,', ','), ',ANSI_QUOTES,', ','), ',NO_BACKSLASH_ESCAPES,', ','), "
    "'NO_BACKSLASH_ESCAPES'))");

// Whether the server still holds a transaction open on the session.
const QString kInTransaction = QStringLiteral("SELECT @@in_transaction");

// Whether a statement may change the session's modes: the words that set a session's variables
// (EXECUTE may run a SET prepared before), and any text that names the modes.
bool mayChangeSessionMode(const QString &sql) {
    return firstWordIs(sql, "SET") || firstWordIs(sql, "EXECUTE") ||
           mysql::containsIgnoringCase(sql, QLatin1String("sql_mode"));
}

// A row's id as the counter column reads back: an int unless it needs more.
QVariant idValue(const QVariant &read) {
    const qlonglong value = read.toLongLong();
    return value >= INT32_MIN && value <= INT32_MAX ? QVariant(int(value)) : QVariant(value);
}

bool isMariaDb(const QString &version) {
    return version.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive);
}

// Whether the server of that version sends back the columns an INSERT ... RETURNING names (MariaDB
// from 10.5 on; MySQL does not).
bool insertCanReturn(const QString &version) {
    if (!isMariaDb(version)) return false;
    const QStringList parts = version.section('-', 0, 0).split('.');
    if (parts.size() < 2) return false;
    const int major = parts[0].toInt(), minor = parts[1].toInt();
    return major > 10 || (major == 10 && minor >= 5);
}

// COMMIT, or ROLLBACK of the whole transaction (not to a savepoint).
bool endsTransaction(const QString &sql) {
    return firstWordIs(sql, "COMMIT") ||
           (firstWordIs(sql, "ROLLBACK") && !mysql::containsIgnoringCase(sql, QLatin1String(" TO ")));
}

// The ASCII digits that end just before `end`, after skipping blanks back from there; `end` moves
// to their start. Empty when none stand there.
QStringView digitsBefore(const QString &sql, qsizetype &end) {
    while (end > 0 && sql[end - 1].isSpace()) --end;
    const qsizetype last = end;
    while (end > 0 && sql[end - 1] >= u'0' && sql[end - 1] <= u'9') --end;
    return QStringView(sql).sliced(end, last - end);
}

// A read whose condition compares two different numbers gives its columns and never a row:
// "... WHERE 1 = 2", the only WHERE of a SELECT without UNION, no quote before it. Read from the
// end, as most reads are told from it at their last character.
bool readsNoRow(const QString &sql) {
    qsizetype end = sql.size();
    while (end > 0 && sql[end - 1].isSpace()) --end;
    if (end > 0 && sql[end - 1] == u';') --end;
    const QStringView right = digitsBefore(sql, end);
    if (right.isEmpty()) return false;
    while (end > 0 && sql[end - 1].isSpace()) --end;
    if (end == 0 || sql[end - 1] != u'=') return false;
    --end;
    const QStringView left = digitsBefore(sql, end);
    if (left.isEmpty() || end == 0 || !sql[end - 1].isSpace()) return false;
    while (end > 0 && sql[end - 1].isSpace()) --end;
    const qsizetype where = end - 5;
    if (where < 0 || !mysql::sameIgnoringCase(QStringView(sql).sliced(where, 5), QLatin1String("WHERE")) ||
        (where > 0 && mysql::isWordChar(sql[where - 1])))
        return false;
    // What follows the WHERE is digits, blanks, "=" and ";" alone: the rest is searched before it.
    const QStringView before = QStringView(sql).first(where);
    if (before.contains(u'\'') || !firstWordIs(sql, "SELECT") ||
        mysql::containsIgnoringCase(before, QLatin1String("UNION")) ||
        mysql::containsIgnoringCase(before, QLatin1String("WHERE")))
        return false;
    return left.toLongLong() != right.toLongLong();
}

}  // namespace

QString OdbcDriver::withoutPasswords(QString message, const QString &connectionText) {
    for (const QString &part : connectionParts(connectionText)) {
        const QString key = part.section('=', 0, 0).trimmed();
        const QString value = part.section('=', 1).trimmed();
        const bool secret = key.startsWith(QLatin1String("PWD"), Qt::CaseInsensitive) ||
                            key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0;
        if (secret && !value.isEmpty()) message.replace(value, QLatin1String("****"));
    }
    return message;
}

QString OdbcDriver::driverConnectionText(const QString &connectionText) {
    QStringList kept;
    for (const QString &part : connectionParts(connectionText)) {
        const qsizetype equals = part.indexOf('=');
        if (equals < 0) {
            kept << QLatin1String("DSN=") + part;  // ADO takes a bare name as the data source
            continue;
        }
        if (part.left(equals).trimmed().compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            continue;
        kept << part;
    }
    return kept.join(';');
}

QString OdbcDriver::withoutOwnReconnect(const QString &driverText) {
    QStringList kept;
    for (const QString &part : connectionParts(driverText)) {
        const QString key = part.section('=', 0, 0).trimmed();
        const auto named = [&](const char *name) {
            return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
        };
        if (named("AUTO_RECONNECT")) continue;
        bool number = false;
        const qulonglong options = part.section('=', 1).trimmed().toULongLong(&number);
        if ((named("OPTION") || named("OPTIONS")) && number && (options & kReconnectOption)) {
            kept << key + '=' + QString::number(options & ~kReconnectOption);
            continue;
        }
        kept << part;
    }
    // Last: the connector takes the last value a key is given, over the data source's own.
    kept << QStringLiteral("AUTO_RECONNECT=0");
    return kept.join(';');
}

OdbcDriver::OdbcDriver(const QString &connectionText, odbc::TextForm text)
    : m_connectionText(connectionText), m_requestedText(text) {
    try {
        connect(sessionConnectionText());
        prepareSession();
    } catch (...) {
        close();
        throw;
    }
}

QString OdbcDriver::sessionConnectionText() const {
    return withoutOwnReconnect(driverConnectionText(m_connectionText));
}

void OdbcDriver::prepareSession() {
    m_text =
        m_requestedText == odbc::TextForm::Utf8 ? odbc::probeTextForm(m_connection) : odbc::TextForm::Wide;
    executeBound(kSessionMode, {});
    m_modeInDoubt = false;
    // Each statement of a transaction sees what other copies committed before it (a key read
    // again after a duplicate is fresh), and searches take no gap locks, which deadlock the
    // inserts of copies that write at once.
    executeBound(QStringLiteral("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED"), {});
    // Month and day names of date masks, as the regional settings of Argentina give them.
    executeBound(QStringLiteral("SET lc_time_names = 'es_AR'"), {});
    const QueryResult version =
        queryBound(QStringLiteral("SELECT VERSION(), @@innodb_rollback_on_timeout, CONNECTION_ID()"), {});
    const QString versionText = version.rows.empty() ? QString() : version.rows.front().front().toString();
    m_insertReturns = insertCanReturn(versionText);
    m_boundsStatements = isMariaDb(versionText);
    m_rollbackOnTimeout = !version.rows.empty() && version.rows.front().at(1).toInt() != 0;
    m_sessionId = version.rows.empty() ? 0 : version.rows.front().at(2).toULongLong();
    // The server's own waits for locks (a day for a table another session locked) are cut into
    // short tries: between two the window is served, and the statement gives up at its bound.
    m_serverLockWait = m_serverRowWaitMs = -1;
    serverWaitsForLocks(true, rowWaitBeforeAnyWait());
}

void OdbcDriver::reconnect() {
    ++m_session;
    releaseSession();
    try {
        connect(sessionConnectionText());
        prepareSession();
        if (!m_database.isEmpty()) executeBound(QStringLiteral("USE ") + m_database, {});
    } catch (const VbError &) {
        // The server still does not answer: the next statement tries again.
        throw ErrorTranslation::error(ErrorTranslation::Failure::ConnectionLost);
    }
    m_lost = false;
    m_inTransaction = m_serverTransaction = m_transactionInDoubt = false;
    m_transactionEnded = m_failedInTransaction = false;
}

void OdbcDriver::recover() {
    if (m_inTransaction || m_serverTransaction)
        throw ErrorTranslation::error(ErrorTranslation::Failure::ConnectionLost);
    reconnect();
}

bool OdbcDriver::forgetLostTransaction() {
    if (!m_lost) return false;
    m_inTransaction = m_serverTransaction = m_transactionInDoubt = m_chainOpen = false;
    m_transactionEnded = m_failedInTransaction = false;
    m_savepoints.clear();
    return true;
}

bool OdbcDriver::endedByServer() {
    if (m_failedInTransaction) {
        m_failedInTransaction = false;
        m_transactionEnded = !transactionOpen();
    }
    return m_transactionEnded;
}

void OdbcDriver::refuseCommitOfEnded() {
    if (!endedByServer()) return;
    // The program's transaction is over too: what it wrote before the failure went with it.
    m_inTransaction = m_serverTransaction = m_chainOpen = m_transactionEnded = false;
    m_endedInStreak = m_lastStreak = 0;
    m_savepoints.clear();
    throw ErrorTranslation::transactionUndone();
}

void OdbcDriver::refuseWhatCommitsByItself(const QString &sql) {
    if (!mysql::commitsByItself(sql)) return;
    if (endedByServer()) throw ErrorTranslation::transactionUndone();
    // As the driver knows it: asking the server would cost every transaction a round trip. Only a
    // statement that commits by itself leaves it in doubt, and the last such one has done so already.
    if (m_inTransaction || m_serverTransaction)
        throw VbError(ErrorCode::ProviderFailure, QString::fromUtf8(kCommitsByItselfText));
}

void OdbcDriver::refuseBeforeSending(const QString &sql, const odbc::SavepointStep &step) {
    // A statement that plainly reads or writes rows commits nothing, unless more statements follow it
    // in the text.
    if (m_lost || (step.kind == odbc::SavepointStep::Kind::Plain && !sql.contains(u';'))) return;
    refuseWhatCommitsByItself(sql);
}

void OdbcDriver::askAfterFailure() {
    try {
        const QueryResult r = queryBound(kInTransaction, {});
        m_serverTransaction =
            !r.rows.empty() && !r.rows.front().empty() && r.rows.front().front().toInt() == 1;
        m_transactionInDoubt = false;
        m_transactionEnded = !m_serverTransaction;
    } catch (const VbError &) {
        // Asked again before the next statement.
        m_failedInTransaction = true;
    }
}

void OdbcDriver::keepBackslashesPlain() {
    const QueryResult mode = queryBound(QStringLiteral("SELECT @@SESSION.sql_mode"), {});
    const bool plain = !mode.rows.empty() && !mode.rows.front().empty() &&
                       mode.rows.front().front().toString().split(u',').contains(
                           QLatin1String("NO_BACKSLASH_ESCAPES"), Qt::CaseInsensitive);
    if (!plain) executeBound(kSessionMode, {});
    m_modeInDoubt = false;
}

void OdbcDriver::followTransaction(const QString &sql, const odbc::SavepointStep &step) {
    if (step.kind == odbc::SavepointStep::Kind::Plain) return;
    // A new session starts in the data source's database: the one chosen since is chosen again.
    if (firstWordIs(sql, "USE")) m_database = sql.trimmed().mid(3).trimmed();
    if (step.kind == odbc::SavepointStep::Kind::EndsTransaction &&
        (firstWordIs(sql, "BEGIN") || firstWordIs(sql, "START"))) {
        m_serverTransaction = true;
        m_transactionInDoubt = m_transactionEnded = m_failedInTransaction = false;
    } else if (endsTransaction(sql)) {
        m_serverTransaction = m_transactionInDoubt = m_transactionEnded = m_failedInTransaction = false;
    }
}

bool OdbcDriver::transactionOpen() {
    if (!m_transactionInDoubt) return m_serverTransaction;
    const QueryResult r = query(kInTransaction);
    m_serverTransaction = !r.rows.empty() && !r.rows.front().empty() && r.rows.front().front().toInt() == 1;
    m_transactionInDoubt = false;
    return m_serverTransaction;
}

namespace {

bool isFailure(const VbError &e, ErrorTranslation::Failure failure) {
    return e.number() == ErrorTranslation::number(failure) &&
           e.description() == ErrorTranslation::text(failure);
}

}  // namespace

void OdbcDriver::serverWaitsForLocks(bool slice, int rowWaitMs) {
    // MySQL waits a second at the least: there every try waits a slice.
    const int seconds = slice || !m_boundsStatements ? kLockSliceSeconds : 0;
    const bool rowWaitAsSet = !m_boundsStatements || rowWaitMs == m_serverRowWaitMs;
    if (seconds == m_serverLockWait && rowWaitAsSet) return;
    QString sql =
        QStringLiteral("SET SESSION lock_wait_timeout = %1, innodb_lock_wait_timeout = %1").arg(seconds);
    if (m_boundsStatements)
        sql +=
            QStringLiteral(", %1 = %2")
                .arg(QLatin1String(kRowWaitLeft), QString::number(std::max(0, rowWaitMs) / 1000.0, 'f', 3));
    executeBound(sql, {});
    m_serverLockWait = seconds;
    m_serverRowWaitMs = rowWaitMs;
}

int OdbcDriver::lockBound() const {
    return m_lockWaitMs > 0 ? m_lockWaitMs : LockWait::limitMs();
}

int OdbcDriver::rowWaitBeforeAnyWait() const {
    // A millisecond over: the server never ends the statement before the wait's deadline.
    return lockBound() + 1;
}

void OdbcDriver::settleLockWaits() noexcept {
    const int rowWait = rowWaitBeforeAnyWait();
    if (m_serverLockWait == kLockSliceSeconds && (!m_boundsStatements || m_serverRowWaitMs == rowWait))
        return;
    try {
        if (!m_lost) {
            serverWaitsForLocks(true, rowWait);
            return;
        }
    } catch (...) {
        // Unknown now: set again before the next try.
    }
    m_serverLockWait = -1;
}

// The server's wait for a lock bounds each row, not the statement: one that meets rows held in
// turn by other sessions would wait a slice for each. MariaDB ends a write of rows itself at what
// is left of the wait (max_statement_time, for the one statement, from a variable of the session:
// the text stays the same for the statements kept prepared); a statement it ends so is undone alone,
// as one whose lock wait timed out. A read is not bounded so: a long one is no wait, and the
// connector cannot read the answer of a read sent bounded.
QString OdbcDriver::sent(const QString &sql) const {
    if (!m_boundsStatements || !mysql::writesRows(sql)) return sql;
    return QStringLiteral("SET STATEMENT max_statement_time = ") + QLatin1String(kRowWaitLeft) +
           QStringLiteral(" FOR ") + sql;
}

void OdbcDriver::cancelRunning() {
    const qulonglong id = m_sessionId;
    if (id == 0) return;
    try {
        OdbcDriver other(m_connectionText, m_requestedText);
        other.executeBound(QStringLiteral("KILL QUERY %1").arg(id), {});
    } catch (const VbError &) {
        // The statement ends at the server's own bound.
    }
}

template <typename Work>
auto OdbcDriver::attempt(LockWait::Statement &waits, bool resendable, Work &work) {
    using ErrorTranslation::Failure;
    using Clock = std::chrono::steady_clock;
    bool reconnected = false;
    const int bound = lockBound();
    struct Settle {
        OdbcDriver &driver;
        ~Settle() { driver.settleLockWaits(); }
    } settle{*this};
    // The last try's lock failure, where no try can go without waiting.
    std::optional<VbError> refused;
    for (;;) {
        const int left = waits.remaining(bound);
        // The server waits a slice for a lock only while one ends within the bound; past that, a
        // try takes the lock or fails at once, and the tries are a short pause apart.
        const bool slice = waits.fits(bound, std::chrono::seconds(kLockSliceSeconds));
        // MySQL has no try that fails at once: past the last slice, the wait runs out without one.
        if (!slice && refused && !m_boundsStatements) {
            while (waits.again(bound)) waits.pause(kLockPause);
            throw *refused;
        }
        Clock::time_point tried = Clock::now();
        const auto since = [&tried] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - tried);
        };
        try {
            // What is left of the wait bounds the statement (rowWaitBeforeAnyWait() before any).
            serverWaitsForLocks(slice, slice ? left + 1 : 0);
            tried = Clock::now();
            auto result = work();
            // One the server did not end at the bound (it waited for tables, or on MySQL) waited past
            // the deadline all the same.
            if ((slice || !m_boundsStatements) && since().count() > left + 1) waits.again(bound, since());
            return result;
        } catch (const VbError &e) {
            if (isFailure(e, Failure::RecordLocked)) {
                // A transaction the server undid at the timeout must not go on in pieces.
                if (m_serverTransaction && m_rollbackOnTimeout) throw;
                // The first wait began with the try that met it.
                if (!waits.again(bound, since())) throw;
                refused = e;
                if (!slice) waits.pause(kLockPause);
                continue;
            }
            if (!isFailure(e, Failure::ConnectionLost)) throw;
            m_lost = true;
            if (!resendable || reconnected) throw;
            reconnect();
            reconnected = true;
        }
    }
}

void OdbcDriver::connect(const QString &text) {
    odbc::check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_environment), SQL_HANDLE_ENV,
                m_environment);
    odbc::check(
        SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0),
        SQL_HANDLE_ENV, m_environment);
    odbc::check(SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &m_connection), SQL_HANDLE_ENV, m_environment);
    // A server that does not answer is given up in seconds, not left to the network's own timeout;
    // a driver that cannot bound it still connects.
    SQLSetConnectAttr(m_connection, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(SQLULEN(kLoginSeconds)), 0);
    std::vector<SQLWCHAR> wide(size_t(text.size()) + 1, 0);
    std::copy(text.utf16(), text.utf16() + text.size(), wide.begin());
    SQLWCHAR completed[1024];
    SQLSMALLINT completedLength = 0;
    const SQLRETURN rc =
        SQLDriverConnectW(m_connection, nullptr, wide.data(), SQL_NTS, completed,
                          SQLSMALLINT(std::size(completed)), &completedLength, SQL_DRIVER_NOPROMPT);
    if (SQL_SUCCEEDED(rc)) return;
    odbc::Diagnostic diagnostic = odbc::readDiagnostic(SQL_HANDLE_DBC, m_connection);
    diagnostic.message = withoutPasswords(diagnostic.message, text);
    throw odbc::toVbError(diagnostic);
}

OdbcDriver::~OdbcDriver() {
    close();
}

void OdbcDriver::close() {
    if (m_connection != SQL_NULL_HDBC && m_inTransaction) {
        try {
            executeBound(QStringLiteral("ROLLBACK"), {});
        } catch (const VbError &) {
            // The server rolls back what a closed connection left open.
        }
    }
    releaseSession();
    m_inTransaction = m_transactionEnded = m_failedInTransaction = false;
}

void OdbcDriver::releaseSession() {
    // Whatever the session held open goes with it.
    m_endedInStreak = m_lastStreak = 0;
    m_chainOnCommit = m_chainOpen = false;
    m_caches.forgetAll();
    m_savepoints.clear();
    if (m_connection != SQL_NULL_HDBC) {
        SQLDisconnect(m_connection);
        SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
        m_connection = SQL_NULL_HDBC;
    }
    if (m_environment != SQL_NULL_HENV) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
        m_environment = SQL_NULL_HENV;
    }
}

SQLHDBC OdbcDriver::connection() const {
    if (m_connection == SQL_NULL_HDBC)
        throw VbError(ErrorCode::ObjectClosed, QStringLiteral("La conexión está cerrada."));
    return m_connection;
}

odbc::Statement *OdbcDriver::keptShape(const QString &shape) {
    return m_caches.keptShape(connection(), m_text, sent(shape));
}

odbc::Caches::KeptRun OdbcDriver::keptRun(odbc::StatementCache &cache, const QString &shape,
                                          const std::vector<QVariant> &values, qsizetype columns) {
    return m_caches.keptRun(cache, connection(), m_text, sent(shape), values, columns);
}

std::shared_ptr<const odbc::Caches::SentForm> OdbcDriver::sentForm(const QString &sql) {
    return m_caches.sentForm(sql, m_bindQueryValues);
}

template <typename Work>
auto OdbcDriver::runShaped(const QString &shape, Work &&work) {
    try {
        return work();
    } catch (...) {
        m_caches.shapes.forget(shape);
        throw;
    }
}

template <typename Work>
auto OdbcDriver::tracked(const odbc::SavepointStep &step, Work &&work, Sends sends) {
    using Kind = odbc::SavepointStep::Kind;
    BoundedWait::refuseWhileServing();
    LockWait::Statement waits;
    try {
        if (m_lost) recover();
        // Named locks belong to the session, not to the transaction: they are let go all the same.
        if (step.kind != Kind::EndsTransaction && sends != Sends::LockCalls && endedByServer())
            throw ErrorTranslation::transactionUndone();
        const bool openBefore = m_serverTransaction;
        if (sends == Sends::Writes && !openBefore) renewIfDropped();
        // Ending the transaction releases every savepoint; what else names one, or may end the
        // transaction by itself, finds the held releases done.
        if (step.kind != Kind::Plain && step.kind != Kind::EndsTransaction) sendHeldReleases();
        m_generatedKey.reset();
        if (!m_inTransaction && sends != Sends::LockCalls && step.kind != Kind::EndsTransaction) endStreak();
        auto run = [&] {
            endIdleChain(step, sends);
            // Before any text goes as written.
            if (m_modeInDoubt) keepBackslashesPlain();
            return work();
        };
        auto result = attempt(waits, !openBefore && sends != Sends::Writes, run);
        m_lastAnswer = std::chrono::steady_clock::now();
        m_savepoints.ran(step);
        // A BEGIN or a COMMIT sent as a statement is followed by execute() itself.
        if (step.kind == Kind::Other || step.kind == Kind::EndsTransaction) m_transactionInDoubt = true;
        if (step.kind == Kind::EndsTransaction) m_chainOpen = false;
        return result;
    } catch (...) {
        afterFailure();
        throw;
    }
}

void OdbcDriver::renewIfDropped() {
    // A session in use moments ago is taken as alive: the question costs a round trip.
    if (std::chrono::steady_clock::now() - m_lastAnswer < kAlivePause) return;
    try {
        queryBound(QStringLiteral("SELECT 1"), {});
    } catch (const VbError &e) {
        if (!isFailure(e, ErrorTranslation::Failure::ConnectionLost)) throw;
        reconnect();
    }
}

void OdbcDriver::sendHeldReleases() {
    for (const QString &name : m_savepoints.takeHeld())
        executeBound(QLatin1String("RELEASE SAVEPOINT ") + name, {});
}

// The server may have ended the transaction, or a table may have changed under what is kept. A
// held release is sent all the same: the savepoint must be gone if the transaction goes on.
void OdbcDriver::afterFailure() {
    const bool inTransaction = m_serverTransaction;
    if (inTransaction) m_transactionInDoubt = true;
    m_caches.afterFailure();
    m_savepoints.forgetKnown();
    if (m_lost) {
        m_savepoints.takeHeld();
        return;
    }
    for (const QString &name : m_savepoints.takeHeld()) {
        try {
            executeBound(QLatin1String("RELEASE SAVEPOINT ") + name, {});
        } catch (const VbError &) {
            // Gone with the transaction: the caller reads the failure that brought us here.
        }
    }
    if (inTransaction) askAfterFailure();
}

// Every entry that touches what the connection keeps refuses first a statement of the windows a
// wait serves: another thread may be using the connection for that wait (a lock taken in turn).
long OdbcDriver::execute(const QString &sql) {
    BoundedWait::refuseWhileServing();
    const odbc::SavepointStep step = odbc::Savepoints::stepOf(sql);
    if (step.kind == odbc::SavepointStep::Kind::Release && m_savepoints.hold(step.name)) return 0;
    // The transaction the server dropped with the session: its rollback has nothing to do, its
    // commit never went through.
    if (m_lost && endsTransaction(sql)) {
        const bool wasOpen = m_serverTransaction || m_inTransaction;
        forgetLostTransaction();
        if (wasOpen && firstWordIs(sql, "COMMIT"))
            throw ErrorTranslation::error(ErrorTranslation::Failure::ConnectionLost);
        if (firstWordIs(sql, "ROLLBACK")) return 0;
    }
    if (firstWordIs(sql, "COMMIT")) refuseCommitOfEnded();
    refuseBeforeSending(sql, step);
    const long changed = runStatement(sql, step);
    followTransaction(sql, step);
    return changed;
}

long OdbcDriver::runStatement(const QString &sql, const odbc::SavepointStep &step) {
    return tracked(step, [&] {
        forgetKeptAfter(sql, step);
        // The system writes every row with its values in the text: sent so, the server parses
        // each row again.
        if (firstWordIs(sql, "INSERT"))
            if (auto insert = m_caches.insertShapes.take(sql)) return executeInsert(*insert);
        const std::shared_ptr<const odbc::Caches::SentForm> form = sentForm(sql);
        if (const auto &shaped = form->shaped)
            if (keptShape(shaped->statement)) {
                const odbc::Caches::KeptRun run = keptRun(m_caches.shapes, shaped->statement, shaped->values);
                return runShaped(run.text, [&] {
                    run.statement.run(run.values);
                    return run.statement.rowCount();
                });
            }
        return executeBound(form->text, {});
    });
}

long OdbcDriver::executeInsert(const InsertValues &insert) {
    // The server sends the new counter back with the statement's own answer: whoever wants it next
    // does not ask again.
    const QString returning = m_insertReturns ? returningInsert(insert.statement) : QString();
    if (returning.isEmpty()) return executePrepared(insert.statement, insert.values);
    const odbc::Caches::KeptRun run = keptRun(m_caches.inserts, returning, insert.values);
    try {
        const QueryResult id = run.statement.insertRowReturning(run.values);
        if (id.rows.size() == 1 && !id.rows.front().empty())
            m_generatedKey = id.rows.front().front().toLongLong();
        return long(id.rows.size());
    } catch (...) {
        m_caches.inserts.forget(run.text);
        throw;
    }
}

QString OdbcDriver::returningInsert(const QString &insert) {
    // "INSERT INTO t (a, b) VALUES (...)" of one row, nothing after its values.
    static const QRegularExpression shape(
        QStringLiteral(
            "^\\s*INSERT\\s+INTO\\s+(`[^`]+`|\\w+)\\s*\\(([^()]*)\\)\\s*VALUES\\s*\\((.*)\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const QString *known = m_caches.returningInserts.find(insert)) return *known;
    const QRegularExpressionMatch m = shape.match(insert);
    QString &returning = m_caches.returningInserts.put(insert, {});
    if (!m.hasMatch()) return returning;
    QString table = m.captured(1);
    if (table.startsWith('`')) table = table.mid(1, table.size() - 2);
    const QString column = autoIncrementColumn(table);
    for (QString given : m.captured(2).split(',')) {
        given = given.trimmed();
        if (given.startsWith('`')) given = given.mid(1, given.size() - 2);
        if (given.compare(column, Qt::CaseInsensitive) == 0) return returning;
    }
    if (!column.isEmpty()) returning = insert + QLatin1String(" RETURNING ") + odbc::quotedName(column);
    return returning;
}

long OdbcDriver::executeTracked(const QString &sql) {
    const odbc::SavepointStep step = odbc::Savepoints::stepOf(sql);
    const long changed = tracked(step, [&] { return sendTransactionWord(sql); });
    followTransaction(sql, step);
    return changed;
}

long OdbcDriver::sendTransactionWord(const QString &sql) {
    odbc::Statement &statement = m_caches.transactionWords.prepared(connection(), m_text, sql);
    try {
        statement.run({});
        return statement.rowCount();
    } catch (...) {
        m_caches.transactionWords.forget(sql);
        throw;
    }
}

void OdbcDriver::endStreak() {
    if (m_endedInStreak == 0) return;
    m_lastStreak = m_endedInStreak;
    m_endedInStreak = 0;
}

void OdbcDriver::endIdleChain(const odbc::SavepointStep &step, Sends sends) {
    if (!m_chainOpen || m_inTransaction || sends == Sends::LockCalls ||
        step.kind == odbc::SavepointStep::Kind::EndsTransaction)
        return;
    // Nothing ran in it: dropped, it leaves the server's commits those of the work done.
    sendTransactionWord(QStringLiteral("ROLLBACK"));
    m_chainOpen = false;
}

bool OdbcDriver::beginInChain() {
    if (!m_chainOpen || m_lost || m_inTransaction || m_serverTransaction || m_transactionInDoubt)
        return false;
    // After a pause START TRANSACTION goes as ever, with the session checked first (renewIfDropped):
    // it ends the waiting transaction by itself.
    if (std::chrono::steady_clock::now() - m_lastAnswer >= kAlivePause) return false;
    BoundedWait::refuseWhileServing();
    // What START TRANSACTION would have done here.
    m_generatedKey.reset();
    m_savepoints.ran({odbc::SavepointStep::Kind::EndsTransaction, {}});
    m_chainOpen = false;
    m_serverTransaction = true;
    m_transactionInDoubt = false;
    return true;
}

long OdbcDriver::executePrepared(const QString &sql, const std::vector<QVariant> &values) {
    const odbc::Caches::KeptRun run = keptRun(m_caches.inserts, sql, values);
    run.statement.insertRow(run.values);
    return run.statement.rowCount();
}

StoredResult OdbcDriver::queryStored(const QString &sql) {
    QueryResult r = query(sql);
    return {std::move(r.columns), RowStore(std::move(r.rows)), std::exchange(m_lastNames, {})};
}

std::unique_ptr<RowCursor> OdbcDriver::queryForward(const QString &text) {
    BoundedWait::refuseWhileServing();
    // A read that can give no row (its columns are kept) and statements other than reads go the
    // stored way.
    if (!firstWordIs(text, "SELECT") || readsNoRow(text)) return storedCursor(queryStored(text));
    const odbc::SavepointStep step = odbc::Savepoints::stepOf(text);
    refuseBeforeSending(text, step);
    std::unique_ptr<odbc::Statement> statement;
    std::optional<std::vector<ColumnInfo>> columns = tracked(
        step,
        [&] {
            statement = std::make_unique<odbc::Statement>(connection(), m_text);
            statement->execute(withFoldedCalls(text), {});
            return statement->firstResult();
        },
        readKind(text));
    if (!columns) return storedCursor(queryStored(text));
    std::vector<bool> yesNo(columns->size(), false);
    for (size_t i = 0; i < columns->size(); ++i) {
        ColumnInfo &column = (*columns)[i];
        if (column.adoType != AdoType::TinyInt) continue;
        yesNo[i] = isYesNoColumn(column);
        column.adoType = yesNo[i] ? AdoType::Boolean : AdoType::Integer;
    }
    return std::make_unique<odbc::StatementCursor>(std::move(statement), std::move(*columns),
                                                   std::move(yesNo));
}

OdbcDriver::Sends OdbcDriver::readKind(const QString &sql) {
    if (!firstWordIs(sql, "SELECT")) return Sends::Writes;
    return mysql::callsNamedLocksOnly(sql) ? Sends::LockCalls : Sends::Reads;
}

QueryResult OdbcDriver::query(const QString &text) {
    BoundedWait::refuseWhileServing();
    m_lastNames.clear();
    const bool structure = readsNoRow(text);
    if (structure) {
        if (const odbc::Caches::Structure *kept = m_caches.structure(text)) {
            m_lastNames = kept->names;
            return kept->result;
        }
    }
    const odbc::SavepointStep step = odbc::Savepoints::stepOf(text);
    refuseBeforeSending(text, step);
    QueryResult result = tracked(
        step,
        [&] {
            forgetKeptAfter(text, step);
            const std::shared_ptr<const odbc::Caches::SentForm> form = sentForm(text);
            const QString &sql = form->text;
            if (const auto &shaped = form->shaped) {
                if (!keptShape(shaped->statement)) return queryBound(sql, {});
                const odbc::Caches::KeptRun run = keptRun(m_caches.shapes, shaped->statement, shaped->values);
                return runShaped(run.text, [&] {
                    run.statement.run(run.values);
                    QueryResult result = run.statement.readAll();
                    run.statement.closeCursor();
                    settleTinyIntColumns(result);
                    m_lastNames = run.statement.names();
                    return result;
                });
            }
            // A read the program repeats word for word (a setting, the id of the row just added) runs
            // prepared from its second time on.
            // So does a call of one of its procedures, which the server would otherwise prepare
            // and run as two requests each time.
            if ((firstWordIs(sql, "SELECT") || firstWordIs(sql, "CALL")) &&
                (m_caches.selects.holds(sql) || m_caches.selects.seen(sql)))
                return queryKept(sql);
            return queryBound(sql, {});
        },
        readKind(text));
    if (structure && result.rows.empty()) {
        if (m_lastNames.isEmpty()) m_lastNames = columnNames(result.columns);
        m_caches.keepStructure(text, {result, m_lastNames});
    }
    return result;
}

QueryResult OdbcDriver::queryKept(const QString &sql) {
    odbc::Statement &statement = m_caches.selects.prepared(connection(), m_text, sql);
    try {
        statement.run({});
        QueryResult result = statement.readAll();
        statement.closeCursor();
        settleTinyIntColumns(result);
        m_lastNames = statement.names();
        return result;
    } catch (...) {
        m_caches.selects.forget(sql);
        throw;
    }
}

// A kept statement names its tables as they were when it was prepared, under the session's
// settings and database then: a change of either makes every kept statement stale.
void OdbcDriver::forgetKeptAfter(const QString &sql, const odbc::SavepointStep &step) {
    // Rows read or written change no table nor setting.
    if (step.kind == odbc::SavepointStep::Kind::Plain) return;
    if (mayChangeSessionMode(sql)) m_modeInDoubt = true;
    const QStringView first = firstWord(sql);
    for (const char *word : {"CREATE", "DROP", "ALTER", "RENAME", "TRUNCATE", "USE", "SET"})
        if (mysql::sameIgnoringCase(first, QLatin1String(word))) {
            m_caches.forgetAll();
            return;
        }
}

long OdbcDriver::executeBound(const QString &sql, const std::vector<QVariant> &values) {
    odbc::Statement statement(connection(), m_text);
    statement.execute(sent(sql), values);
    return statement.rowCount();
}

QueryResult OdbcDriver::queryBound(const QString &sql, const std::vector<QVariant> &values) {
    odbc::Statement statement(connection(), m_text);
    statement.execute(sent(sql), values);
    QueryResult result = statement.readAll();
    settleTinyIntColumns(result);
    return result;
}

bool OdbcDriver::isYesNoColumn(const ColumnInfo &column) {
    if (column.baseTable.isEmpty()) return false;
    const QString key = (column.baseTable + '.' + column.baseColumn).toLower();
    if (const bool *found = m_caches.yesNoColumns.find(key)) return *found;
    odbc::Statement statement(connection(), m_text);
    statement.execute(QStringLiteral("SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA ="
                                     " DATABASE() AND TABLE_NAME = ? AND COLUMN_NAME = ?"),
                      {column.baseTable, column.baseColumn});
    const QueryResult type = statement.readAll();
    const bool yesNo = !type.rows.empty() && type.rows.front().front().toString().startsWith(
                                                 QLatin1String("tinyint(1)"), Qt::CaseInsensitive);
    m_caches.yesNoColumns.put(key, yesNo);
    return yesNo;
}

void OdbcDriver::settleTinyIntColumns(QueryResult &result) {
    for (size_t i = 0; i < result.columns.size(); ++i) {
        ColumnInfo &column = result.columns[i];
        if (column.adoType != AdoType::TinyInt) continue;
        if (!isYesNoColumn(column)) {
            column.adoType = AdoType::Integer;
            continue;
        }
        column.adoType = AdoType::Boolean;
        for (auto &row : result.rows)
            if (!row[i].isNull()) row[i] = row[i].toInt() != 0;
    }
}

// Transactions are statements of their own: switching autocommit off and on again around each
// one would cost two more round trips to the server. Where transactions come one right after
// another (a run's vouchers between its reads of orders), the commit of one begins the next
// ("COMMIT AND CHAIN"): the server then holds an empty transaction, which the next begin() takes
// without a word, or which is rolled back before a statement outside any transaction. Each
// transaction is the one START TRANSACTION would have begun.
void OdbcDriver::begin() {
    BoundedWait::refuseWhileServing();
    // A session that went away says so at the START TRANSACTION.
    if (!m_lost) refuseWhatCommitsByItself(QStringLiteral("START TRANSACTION"));
    const bool followsDirectly = m_endedInStreak > 0 || m_chainOpen || m_lastStreak > 1;
    if (!beginInChain()) executeTracked(QStringLiteral("START TRANSACTION"));
    m_inTransaction = true;
    m_chainOnCommit = followsDirectly;
}

void OdbcDriver::commit() {
    BoundedWait::refuseWhileServing();
    // What the transaction wrote went with the session: never reported as committed.
    if (m_inTransaction && forgetLostTransaction())
        throw ErrorTranslation::error(ErrorTranslation::Failure::ConnectionLost);
    refuseCommitOfEnded();
    // A streak as long as the last one is taken to end here, as the last did: the statement outside
    // a transaction that follows then finds none to commit first.
    if (m_chainOnCommit && m_endedInStreak + 1 != m_lastStreak)
        endTransaction(QStringLiteral("COMMIT AND CHAIN"), true);
    else
        endTransaction(QStringLiteral("COMMIT"));
}
void OdbcDriver::rollback() {
    BoundedWait::refuseWhileServing();
    // Undone work breaks a run's rhythm: the transactions that follow are begun as ever.
    m_lastStreak = 0;
    if (forgetLostTransaction()) return;
    endTransaction(QStringLiteral("ROLLBACK"));
    m_endedInStreak = 0;
}

// Without a transaction there is nothing to end: every statement has already been committed.
void OdbcDriver::endTransaction(const QString &completion, bool chains) {
    if (!m_inTransaction) return;
    m_inTransaction = false;
    try {
        executeTracked(completion);
    } catch (...) {
        // Whatever became of it, the server holds the transaction open no longer when the session
        // went away.
        if (m_lost) m_serverTransaction = false;
        throw;
    }
    ++m_endedInStreak;
    m_chainOpen = chains;
}

std::vector<CatalogueColumn> OdbcDriver::columnCatalogue() {
    // The driver's catalogue function over the database in use: it gives the tables by name and
    // the columns of each by their place.
    const QueryResult current = query(QStringLiteral("SELECT DATABASE()"));
    const QString database = current.rows.empty() ? QString() : current.rows.front().front().toString();
    odbc::Statement statement(connection(), m_text);
    statement.columns(database);
    const QueryResult rows = statement.readAll();
    std::vector<CatalogueColumn> catalogue;
    catalogue.reserve(rows.rows.size());
    // TABLE_NAME and COLUMN_NAME are the third and fourth columns of SQLColumns.
    for (const auto &row : rows.rows) catalogue.push_back({row.at(2).toString(), row.at(3).toString()});
    return catalogue;
}

QStringList OdbcDriver::primaryKey(const QString &table) {
    BoundedWait::refuseWhileServing();
    endIdleChain({}, Sends::Reads);
    // The primary key, else the first unique key: either identifies a row for write-back.
    QStringList columns;
    QString firstConstraint;
    const QueryResult names = queryBound(
        QStringLiteral("SELECT c.CONSTRAINT_NAME FROM information_schema.TABLE_CONSTRAINTS c"
                       " WHERE c.CONSTRAINT_SCHEMA = DATABASE() AND c.TABLE_NAME = ?"
                       " AND c.CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE')"
                       " ORDER BY c.CONSTRAINT_TYPE = 'PRIMARY KEY' DESC, c.CONSTRAINT_NAME LIMIT 1"),
        {table});
    if (names.rows.empty()) return columns;
    firstConstraint = names.rows.front().front().toString();
    const QueryResult keyColumns = queryBound(
        QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE"
                       " WHERE CONSTRAINT_SCHEMA = DATABASE() AND TABLE_NAME = ? AND CONSTRAINT_NAME = ?"
                       " ORDER BY ORDINAL_POSITION"),
        {table, firstConstraint});
    for (const auto &row : keyColumns.rows) columns << row.front().toString();
    return columns;
}

QString OdbcDriver::autoIncrementColumn(const QString &table) {
    const QString key = table.toLower();
    if (const QString *found = m_caches.autoIncrementColumns.find(key)) return *found;
    const QueryResult result = queryBound(
        QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE()"
                       " AND TABLE_NAME = ? AND EXTRA LIKE '%auto_increment%'"),
        {table});
    const QString column = result.rows.empty() ? QString() : result.rows.front().front().toString();
    m_caches.autoIncrementColumns.put(key, column);
    return column;
}

QVariant OdbcDriver::insertRow(const QString &table, const QStringList &columns,
                               const std::vector<QVariant> &values) {
    return tracked({}, [&]() -> QVariant { return insertRowUntracked(table, columns, values); });
}

QVariant OdbcDriver::insertRowUntracked(const QString &table, const QStringList &columns,
                                        const std::vector<QVariant> &values) {
    const QString counter = autoIncrementColumn(table);
    // A counter given by the caller is the row's id; LAST_INSERT_ID() only tells generated ones.
    for (qsizetype i = 0; i < columns.size() && !counter.isEmpty(); ++i)
        if (columns[i].size() == counter.size() && columns[i].compare(counter, Qt::CaseInsensitive) == 0 &&
            !values[size_t(i)].isNull()) {
            executePrepared(m_caches.writeTexts.insert(table, columns), values);
            return values[size_t(i)];
        }
    if (!counter.isEmpty() && m_insertReturns) {
        // The server sends the new id back with the statement's own answer: no second round trip.
        const QString returning = m_caches.writeTexts.insert(table, columns, 1, counter);
        const odbc::Caches::KeptRun run = keptRun(m_caches.inserts, returning, values);
        try {
            const QueryResult id = run.statement.insertRowReturning(run.values);
            if (id.rows.empty()) return {};
            m_generatedKey = id.rows.front().front().toLongLong();
            return idValue(id.rows.front().front());
        } catch (...) {
            m_caches.inserts.forget(run.text);
            throw;
        }
    }
    executePrepared(m_caches.writeTexts.insert(table, columns), values);
    if (counter.isEmpty()) return {};
    // CAST to SIGNED: the id then reads back as the counter column itself would (an int).
    const QueryResult id = query(QStringLiteral("SELECT CAST(LAST_INSERT_ID() AS SIGNED)"));
    return id.rows.empty() ? QVariant() : idValue(id.rows.front().front());
}

long OdbcDriver::insertRows(const QString &table, const QStringList &columns,
                            const std::vector<std::vector<QVariant>> &rows) {
    BoundedWait::refuseWhileServing();
    if (rows.empty()) return 0;
    if (columns.isEmpty()) return Driver::insertRows(table, columns, rows);
    const QString sql = m_caches.writeTexts.insert(table, columns, qsizetype(rows.size()));
    std::vector<QVariant> values;
    values.reserve(rows.size() * size_t(columns.size()));
    for (const std::vector<QVariant> &row : rows)
        values.insert(values.end(), row.begin(), row.begin() + columns.size());
    return tracked({}, [&] {
        const odbc::Caches::KeptRun run = keptRun(m_caches.inserts, sql, values, columns.size());
        run.statement.insertRow(run.values, long(rows.size()));
        return run.statement.rowCount();
    });
}

long OdbcDriver::updateRows(const QString &table, const QStringList &columns,
                            const std::vector<QVariant> &values, const QStringList &whereColumns,
                            const std::vector<QVariant> &whereValues) {
    return tracked({},
                   [&] { return updateRowsUntracked(table, columns, values, whereColumns, whereValues); });
}

long OdbcDriver::updateRowsUntracked(const QString &table, const QStringList &columns,
                                     const std::vector<QVariant> &values, const QStringList &whereColumns,
                                     const std::vector<QVariant> &whereValues) {
    std::vector<QVariant> all = values;
    all.insert(all.end(), whereValues.begin(), whereValues.end());
    const long changed = executeBound(m_caches.writeTexts.update(table, columns, whereColumns), all);
    if (changed > 0) return changed;
    // Unless the data source counts found rows, MySQL counts only rows whose values changed: a
    // row written back unchanged must still count as found.
    const QueryResult found = queryBound(m_caches.writeTexts.count(table, whereColumns), whereValues);
    return found.rows.empty() ? 0 : long(found.rows.front().front().toLongLong());
}

long OdbcDriver::deleteRows(const QString &table, const QStringList &whereColumns,
                            const std::vector<QVariant> &whereValues) {
    return tracked(
        {}, [&] { return executeBound(m_caches.writeTexts.remove(table, whereColumns), whereValues); });
}

std::unique_ptr<Driver> openOdbcDriver(const QString &connectionText) {
    return std::make_unique<OdbcDriver>(connectionText);
}

}  // namespace platform::db
