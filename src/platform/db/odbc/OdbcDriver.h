#pragma once

#include "platform/db/Driver.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/LockWait.h"
#include "platform/db/RowCursor.h"
#include "platform/db/mysql/MySqlInsertValues.h"
#include "platform/db/odbc/OdbcCaches.h"
#include "platform/db/odbc/OdbcSavepoints.h"

#include <sql.h>
#include <QHash>
#include <atomic>
#include <memory>

namespace platform::db {

// A MySQL data source reached through unixODBC. Statements go to the server as given: the
// system translates them beforehand (basMySQL::ConvertirSQL).
class OdbcDriver final : public Driver {
public:
    // Throws VbError when the data source cannot be opened; the message never holds the text.
    // Texts pass as UTF-8 when the connection proves it takes and gives them so; `text` Wide
    // keeps them wide, as on a connection that does not.
    explicit OdbcDriver(const QString &connectionText, odbc::TextForm text = odbc::TextForm::Utf8);
    ~OdbcDriver() override;

    Dialect dialect() const override { return Dialect::MySql; }
    const EngineSyntax &syntax() const override { return mySqlSyntax(); }
    void close() override;
    long execute(const QString &sql) override;
    QueryResult query(const QString &sql) override;
    StoredResult queryStored(const QString &sql) override;
    // The connector holds the result it reads; the program takes it over a block of rows at a time.
    std::unique_ptr<RowCursor> queryForward(const QString &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTransaction; }
    std::uint64_t session() const override { return m_session; }
    // Whether the server holds a transaction open, however begun; asked only when a failure, or a
    // statement that may commit by itself, left it in doubt.
    bool transactionOpen() override;
    // The counter the server generated for the one row the last statement inserted, when the
    // statement's answer brought it back.
    std::optional<std::int64_t> generatedKey() const override { return m_generatedKey; }

    std::vector<CatalogueColumn> columnCatalogue() override;
    QStringList primaryKey(const QString &table) override;
    QVariant insertRow(const QString &table, const QStringList &columns,
                       const std::vector<QVariant> &values) override;
    long insertRows(const QString &table, const QStringList &columns,
                    const std::vector<std::vector<QVariant>> &rows) override;
    long updateRows(const QString &table, const QStringList &columns, const std::vector<QVariant> &values,
                    const QStringList &whereColumns, const std::vector<QVariant> &whereValues) override;
    long deleteRows(const QString &table, const QStringList &whereColumns,
                    const std::vector<QVariant> &whereValues) override;

    odbc::TextForm textForm() const { return m_text; }

    // How long a statement waits in all for another session's locks (0: LockWait::limitMs()).
    void setLockWait(int milliseconds) override { m_lockWaitMs = milliseconds; }
    // From another session of its own: KILL QUERY.
    void cancelRunning() override;
    // The server waits this long for a lock before the statement is sent again: the window is served
    // between two tries, never during one.
    static constexpr int kLockSliceSeconds = 1;
    // Between two tries that do not wait at the server, in the last slice of a wait.
    static constexpr std::chrono::milliseconds kLockPause{50};
    // The session's variable that holds, in seconds, what is left of the wait of the statement
    // sent now; 0 while the tries do not wait (the server takes 0 as no bound).
    static constexpr const char *kRowWaitLeft = "@tramvale_espera_filas";
    // How long a connect waits for a server that does not answer.
    static constexpr int kLoginSeconds = 15;

    // Off, lookups, updates and deletes go with their values written in: the plain path the
    // shared one is checked against.
    void bindQueryValues(bool on) {
        m_bindQueryValues = on;
        m_caches.forgetAll();
    }

    // Runs a statement with '?' markers bound to the values; returns the rows it changed.
    long executeBound(const QString &sql, const std::vector<QVariant> &values);
    // An INSERT of one row through a statement kept prepared for the next rows of its shape.
    long executePrepared(const QString &sql, const std::vector<QVariant> &values);
    QueryResult queryBound(const QString &sql, const std::vector<QVariant> &values);

    // "Provider=MSDASQL;DSN=x;..." or a bare data-source name -> the text for SQLDriverConnect.
    static QString driverConnectionText(const QString &connectionText);
    // The driver may echo parts of the connection text; its passwords must not reach a message.
    static QString withoutPasswords(QString message, const QString &connectionText);
    // The text for SQLDriverConnect with the connector's own reconnection turned off, whatever the
    // data source or the text asks: a session the connector opened by itself would be in the server's
    // default modes, where a backslash in a value escapes the quote after it. A session that went
    // away is replaced by reconnect(), which sets the new one up.
    static QString withoutOwnReconnect(const QString &driverText);
    // The connector's bit of the OPTION value that turns its own reconnection on.
    static constexpr qulonglong kReconnectOption = 4194304;

    // Why a statement that commits by itself is refused inside a transaction.
    static constexpr const char *kCommitsByItselfText =
        "No se puede ejecutar esta instrucción con una transacción abierta: el servidor confirmaría "
        "por sí solo todo lo hecho hasta aquí en la transacción. La instrucción no se envió y la "
        "transacción sigue abierta.";

private:
    // The text every session connects by, the first and each one after it alike.
    QString sessionConnectionText() const;
    void connect(const QString &driverText);
    // What every session of the program is set to; run at the first connect and at a reconnect.
    void prepareSession();
    // Forgets what was kept for the session and lets its handles go.
    void releaseSession();
    // The server went away: a new session, or the ConnectionLost failure when none can be had.
    void reconnect();
    // Before a statement on a session that went away: a new one when no transaction was open on it,
    // else the ConnectionLost failure (what the transaction wrote is gone).
    void recover();
    // A lost session ends the transaction without a word to the server.
    bool forgetLostTransaction();
    // Whether the server ended, at a failure, the transaction the program holds open (a deadlock
    // undoes the whole of it): a statement sent then would run outside any transaction and stay.
    bool endedByServer();
    // A commit of a transaction the server ended fails, and ends it for the program too.
    void refuseCommitOfEnded();
    // A statement that commits by itself (mysql::commitsByItself) is refused before it is sent while
    // a transaction is open, and so is one that begins a transaction while the server's end of the
    // last one waits for the caller's: only the caller's COMMIT or ROLLBACK ends that.
    void refuseWhatCommitsByItself(const QString &sql);
    // The same for a statement about to be sent: one that only reads or writes rows is let by without
    // a look, unless the text holds more statements.
    void refuseBeforeSending(const QString &sql, const odbc::SavepointStep &step);
    // After a failure inside a transaction: whether the server still holds it.
    void askAfterFailure();
    // Every value the program writes into a text takes a backslash as plain text: a session whose
    // modes a statement may have changed gets them back before the next text goes.
    void keepBackslashesPlain();
    // BEGIN, COMMIT and ROLLBACK sent as statements open and end transactions too; USE chooses the
    // database a new session goes back to. A statement that only reads or writes rows (`step`
    // tells) does neither, and is not looked at again.
    void followTransaction(const QString &sql, const odbc::SavepointStep &step);
    // The work of one statement, sent again while another session's lock keeps it waiting (within
    // the bound) and, when `resendable`, once on a new session after the server went away.
    template <typename Work>
    auto attempt(LockWait::Statement &waits, bool resendable, Work &work);
    // Whether the server waits a slice for another session's lock, or fails a statement at once;
    // and, where the server bounds a statement (MariaDB), how long one that may wait for rows
    // (mysql::writesRows) may last in all, in ms (0: no bound).
    void serverWaitsForLocks(bool slice, int rowWaitMs);
    // The bound of a statement's wait, in ms.
    int lockBound() const;
    // What kRowWaitLeft holds between statements: the bound, a millisecond over.
    int rowWaitBeforeAnyWait() const;
    // Back to the session's waits between statements after tries that changed them: the statements
    // sent outside a try (a savepoint's release, the question after a failure, a table's key) wait a
    // slice as every statement expects, and the next statement's first try sets nothing. Never
    // throws: a session it cannot reach is set up again before its next try.
    void settleLockWaits() noexcept;
    // The text as it goes to the server: bounded by kRowWaitLeft when it writes rows and the server
    // bounds statements.
    QString sent(const QString &sql) const;
    // Before a write outside a transaction after a pause: a session the server dropped meanwhile is
    // found by a question that changes nothing, and replaced before the write is sent.
    void renewIfDropped();
    SQLHDBC connection() const;
    // `chains`: the completion begins the next transaction ("COMMIT AND CHAIN").
    void endTransaction(const QString &completion, bool chains = false);
    // START TRANSACTION, COMMIT, ROLLBACK and their like, kept prepared.
    long sendTransactionWord(const QString &sql);
    QString autoIncrementColumn(const QString &table);
    bool isYesNoColumn(const ColumnInfo &column);
    void settleTinyIntColumns(QueryResult &result);
    QueryResult queryKept(const QString &sql);
    void forgetKeptAfter(const QString &sql, const odbc::SavepointStep &step);
    // What the caches keep for a shape or a text, on this session's connection.
    odbc::Statement *keptShape(const QString &shape);
    odbc::Caches::KeptRun keptRun(odbc::StatementCache &cache, const QString &shape,
                                  const std::vector<QVariant> &values, qsizetype columns = 0);
    std::shared_ptr<const odbc::Caches::SentForm> sentForm(const QString &sql);
    template <typename Work>
    auto runShaped(const QString &shape, Work &&work);
    // Runs the work of one statement with the savepoints kept in step and what a failure may
    // have made stale dropped.
    // A write is never sent twice: lost in the middle, it may have been done. LockCalls are reads
    // of no table (mysql::callsNamedLocksOnly), which the empty transaction a commit began for the
    // next one does not have to end first.
    enum class Sends { Reads, Writes, LockCalls };
    template <typename Work>
    auto tracked(const odbc::SavepointStep &step, Work &&work, Sends sends = Sends::Writes);
    // How a statement that may return rows is sent.
    static Sends readKind(const QString &sql);
    long executeTracked(const QString &sql);
    long runStatement(const QString &sql, const odbc::SavepointStep &step);
    void sendHeldReleases();
    QVariant insertRowUntracked(const QString &table, const QStringList &columns,
                                const std::vector<QVariant> &values);
    long updateRowsUntracked(const QString &table, const QStringList &columns,
                             const std::vector<QVariant> &values, const QStringList &whereColumns,
                             const std::vector<QVariant> &whereValues);
    void afterFailure();
    // The empty transaction a commit chained, rolled back before a statement that belongs to no
    // transaction, which must commit by itself. A statement that ends or begins a transaction ends
    // it too.
    void endIdleChain(const odbc::SavepointStep &step, Sends sends);
    // A statement outside any transaction ends the streak.
    void endStreak();
    // A transaction begun by the commit of the previous one, when that is still as good as a START
    // TRANSACTION sent now: false when none is waiting or the session may have gone since.
    bool beginInChain();
    // An INSERT of one row with its values taken out; a row whose counter the server generates
    // comes back with it, and the counter is kept for generatedKey().
    long executeInsert(const InsertValues &insert);
    // The INSERT of one row with RETURNING the counter column the server fills, when the statement
    // leaves that column out; empty otherwise.
    QString returningInsert(const QString &insert);

    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    QString m_connectionText;  // kept for a reconnect; never shown
    QString m_database;        // as the last USE named it
    odbc::TextForm m_requestedText = odbc::TextForm::Utf8;
    odbc::TextForm m_text = odbc::TextForm::Wide;
    bool m_inTransaction = false;
    // A transaction is open on the server, however it was begun (the system also sends "BEGIN").
    bool m_serverTransaction = false;
    std::uint64_t m_session = 0;
    bool m_lost = false;  // the server went away from this session
    // A streak: transactions that follow one another with no statement outside one between them
    // (named locks aside), as a run's vouchers between its reads of orders.
    // Transactions ended through commit() or rollback() in the streak going on: a begin() now
    // follows the previous transaction directly.
    int m_endedInStreak = 0;
    // How many the last streak held.
    int m_lastStreak = 0;
    // The transaction open follows another directly, or streaks repeat: its commit begins the next
    // ("COMMIT AND CHAIN"), sparing that one's START TRANSACTION.
    bool m_chainOnCommit = false;
    // The server holds the empty transaction such a commit began, and begin() has not taken it yet.
    bool m_chainOpen = false;
    // Whether the server may have ended or begun a transaction unseen: a statement failed inside
    // one (a deadlock ends it), or one that may commit by itself ran (DDL, SET, LOCK).
    bool m_transactionInDoubt = false;
    // The server ended, at a failure, the transaction the program holds open: every statement but
    // the end of that transaction (and named locks, which are the session's) is refused.
    bool m_transactionEnded = false;
    // A statement failed inside a transaction and the server could not be asked at once whether
    // it still holds it: asked before the next statement.
    bool m_failedInTransaction = false;
    // A statement may have changed the session's modes (a "SET sql_mode" sent through it).
    bool m_modeInDoubt = false;
    std::optional<std::int64_t> m_generatedKey;  // of the last statement, when it told it
    // A session that answered this recently is taken as alive.
    static constexpr std::chrono::milliseconds kAlivePause{500};
    std::chrono::steady_clock::time_point m_lastAnswer = std::chrono::steady_clock::now();
    // The server undoes the whole transaction when a lock wait times out: no statement is sent
    // again inside one then.
    bool m_rollbackOnTimeout = false;
    int m_lockWaitMs = 0;
    int m_serverLockWait = -1;   // the session's wait for a lock, in seconds; -1: not set yet
    int m_serverRowWaitMs = -1;  // kRowWaitLeft as last set; -1: not set yet
    // MariaDB: it ends a statement at a bound of the program's own (SET STATEMENT
    // max_statement_time) and tries one without waiting for a lock (a wait of 0 s). MySQL does
    // neither: its shortest wait for a lock is a second.
    bool m_boundsStatements = false;
    // The session's id on the server, for cancelRunning() from another thread.
    std::atomic<qulonglong> m_sessionId{0};
    odbc::Savepoints m_savepoints;
    odbc::Caches m_caches;
    bool m_bindQueryValues = true;
    // The names of the columns of the last read, when a statement kept prepared had them made.
    QHash<QString, int> m_lastNames;
    bool m_insertReturns = false;  // INSERT ... RETURNING gives a new row's id
};

}  // namespace platform::db
