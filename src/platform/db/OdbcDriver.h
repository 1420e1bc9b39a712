#pragma once

#include "platform/db/Driver.h"
#include "platform/db/LockWait.h"
#include "platform/db/MySqlInsertValues.h"
#include "platform/db/MySqlKeptShapes.h"
#include "platform/db/MySqlQueryValues.h"
#include "platform/db/OdbcParameter.h"
#include "platform/db/OdbcSavepoints.h"
#include "platform/db/OdbcStatementCache.h"
#include "platform/db/OdbcSteadyValues.h"
#include "platform/db/OdbcWriteTexts.h"
#include "platform/db/RowCursor.h"

#include <sql.h>
#include <QHash>
#include <QSet>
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
    void close() override;
    long execute(const QString &sql) override;
    QueryResult query(const QString &sql) override;
    StoredResult queryStored(const QString &sql) override;
    // The connector holds the result it reads; the program takes it over a block of rows at a time.
    std::unique_ptr<RowCursor> queryForward(const QString &sql);
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTransaction; }
    std::uint64_t session() const override { return m_session; }
    // Whether the server holds a transaction open, however begun; asked only when a failure, or a
    // statement that may commit by itself, left it in doubt.
    bool transactionOpen();
    // The counter the server generated for the one row the last statement inserted, when the
    // statement's answer brought it back.
    std::optional<std::int64_t> generatedKey() const { return m_generatedKey; }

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
    void setLockWait(int milliseconds) { m_lockWaitMs = milliseconds; }
    // The server waits this long for a lock before the statement is sent again: the window is served
    // between two tries, never during one.
    static constexpr int kLockSliceSeconds = 1;
    // How long a connect waits for a server that does not answer.
    static constexpr int kLoginSeconds = 15;

    // Off, lookups, updates and deletes go with their values written in: the plain path the
    // shared one is checked against.
    void bindQueryValues(bool on) {
        m_bindQueryValues = on;
        m_sentForms.clear();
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

private:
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
    // BEGIN, COMMIT and ROLLBACK sent as statements open and end transactions too; USE chooses the
    // database a new session goes back to. A statement that only reads or writes rows (`step`
    // tells) does neither, and is not looked at again.
    void followTransaction(const QString &sql, const odbc::SavepointStep &step);
    // The work of one statement, sent again while another session's lock keeps it waiting (within
    // the bound) and, when `resendable`, once on a new session after the server went away.
    template <typename Work>
    auto attempt(LockWait::Statement &waits, bool resendable, Work &work);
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
    // A statement other than an INSERT as it goes to the server: its folded calls written out, and
    // its values taken out when lookups, updates and deletes go bound. Both follow from the text
    // alone, read once for a text the program sends again (a setting, the same update of every
    // voucher).
    struct SentForm {
        QString text;
        std::optional<StatementValues> shaped;
    };
    // Shared with the forms kept: a text sent again is not copied with its values.
    std::shared_ptr<const SentForm> sentForm(const QString &sql);
    void forgetKeptAfter(const QString &sql, const odbc::SavepointStep &step);
    // The statement kept prepared for the shape of a statement whose values were taken out, or
    // none when the shape is new or the server cannot prepare it: the text then goes as written.
    odbc::Statement *keptShape(const QString &shape);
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
    // A statement outside any transaction ends the row of transactions.
    void endRow();
    // A transaction begun by the commit of the previous one, when that is still as good as a START
    // TRANSACTION sent now: false when none is waiting or the session may have gone since.
    bool beginInChain();
    // An INSERT of one row with its values taken out; a row whose counter the server generates
    // comes back with it, and the counter is kept for generatedKey().
    long executeInsert(const InsertValues &insert);
    // The statement of the cache that runs `shape` with `values`: the shape's own, or the one with
    // the values that stayed the same written in (SteadyValues), and the values it binds.
    struct KeptRun {
        odbc::Statement &statement;
        odbc::BoundValues values;
        const QString &text;
    };
    KeptRun keptRun(odbc::StatementCache &cache, const QString &shape, const std::vector<QVariant> &values,
                    qsizetype columns = 0);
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
    // Transactions ended through commit() or rollback() since the last statement sent outside one
    // (named locks aside): a begin() now follows the previous transaction directly.
    int m_endedInRow = 0;
    // How many the last such row held: several, as a run's vouchers between its reads of orders.
    int m_lastRow = 0;
    // The transaction open follows another directly, or rows repeat: its commit begins the next
    // ("COMMIT AND CHAIN"), sparing that one's START TRANSACTION.
    bool m_chainOnCommit = false;
    // The server holds the empty transaction such a commit began, and begin() has not taken it yet.
    bool m_chainOpen = false;
    // Whether the server may have ended or begun a transaction unseen: a statement failed inside
    // one (a deadlock ends it), or one that may commit by itself ran (DDL, SET, LOCK).
    bool m_transactionInDoubt = false;
    std::optional<std::int64_t> m_generatedKey;  // of the last statement, when it told it
    // A session that answered this recently is taken as alive.
    static constexpr std::chrono::milliseconds kAlivePause{500};
    std::chrono::steady_clock::time_point m_lastAnswer = std::chrono::steady_clock::now();
    // The server undoes the whole transaction when a lock wait times out: no statement is sent
    // again inside one then.
    bool m_rollbackOnTimeout = false;
    int m_lockWaitMs = 0;
    QHash<QString, QString> m_autoIncrementColumns;  // by table name in small letters
    QHash<QString, QString> m_returningInserts;      // returningInsert() by statement
    QHash<QString, bool> m_yesNoColumns;             // by "table.column" in small letters
    // INSERTs kept prepared by shape, and SELECTs whose very text came back.
    odbc::StatementCache m_inserts{32};
    odbc::WriteTexts m_writeTexts;
    odbc::StatementCache m_selects{64};
    // START TRANSACTION, COMMIT (with or without AND CHAIN) and ROLLBACK, kept prepared: a run
    // sends them for every voucher.
    odbc::StatementCache m_transactionWords{4};
    // Lookups, updates and deletes kept prepared by their shape, and shapes the server refused.
    odbc::StatementCache m_shapes{128};
    odbc::SteadyValues m_steady;  // of the shapes of m_inserts and m_shapes
    QSet<QString> m_unpreparable;
    odbc::Savepoints m_savepoints;
    // The columns of reads that can give no row ("WHERE 1=2"), which the program opens to add rows
    // to a table: the table's structure, kept until this connection changes a table or a statement
    // fails.
    struct KeptStructure {
        QueryResult result;
        QHash<QString, int> names;  // made once: a wide table's names cost each open otherwise
    };
    QHash<QString, KeptStructure> m_structures;
    bool m_bindQueryValues = true;
    QHash<QString, std::shared_ptr<const SentForm>> m_sentForms;  // by the text as the program wrote it
    // The shapes of INSERTs and of other statements whose values are taken out: a text is a kept
    // shape's again with other values, and the whole text is not scanned again.
    mysql::KeptShapes m_insertShapes{&takeInsertValues, &insertValueAt};
    mysql::KeptShapes m_queryShapes{&takeQueryValues, &queryValueAt};
    // The names of the columns of the last read, when a statement kept prepared had them made.
    QHash<QString, int> m_lastNames;
    bool m_insertReturns = false;  // INSERT ... RETURNING gives a new row's id
};

}  // namespace platform::db
