#pragma once

#include "platform/db/AdoTypes.h"
#include "platform/db/Driver.h"
#include "platform/db/Durability.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform::db {

// An ADO-like connection. Opened from a connection text:
//  - "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<path>;..." opens the SQLite file at <path>
//    (a Jet password in the text is ignored);
//  - a bare path opens that SQLite file;
//  - "DSN=<name>;..." (with or without "Provider=MSDASQL"), or a bare data-source name such as
//    "vorn;", opens the ODBC data source.
// Connection texts carry passwords: they never appear in error descriptions.
// Failures throw platform::VbError.
// The Jet provider's connection text for a file, as the family's programs write it.
QString jetConnectionText(const QString &path, const QString &password = QString());

// While a wait for a lock serves the windows, what they run may use no connection: open, close and
// every statement are refused, and a connection they destroy keeps its session until the wait ends.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // A file opened as Durability::Scratch (the temporary database) commits without waiting for
    // the disk; a data source ignores it.
    void open(const QString &connectionText, Durability durability = Durability::Full);
    void close();
    bool isOpen() const;
    int state() const;  // AdoState
    const QString &connectionString() const { return m_connectionText; }
    Dialect dialect() const;

    // Runs a statement; returns the rows it changed.
    long execute(const QString &sql);
    void beginTrans();
    void commitTrans();
    void rollbackTrans();
    bool inTransaction() const;
    // Runs `ended` once the transaction open on the connection has ended, however it was begun (a
    // "BEGIN" sent as a statement too) and however it ended (committed, undone, gone with the session
    // or the connection); at once when none is open. Each runs once, in the order given; none may
    // throw.
    void whenTransactionEnds(std::function<void()> ended);
    // The driver's session on the server; another after a reconnection.
    std::uint64_t session() const;
    // A number no other opening of a connection in this program had (0 while closed): what is
    // learnt of an open connection never passes to one opened later, at the same address or not.
    std::uint64_t opening() const { return m_opening; }
    // Driver::changeStamp of the open connection; nothing when closed.
    std::optional<std::uint64_t> changeStamp(const QStringList &tables);

    Driver &driver();
    // The syntax of the open connection's engine.
    const EngineSyntax &syntax() { return driver().syntax(); }
    // Driver::columnCatalogue of the open connection.
    std::vector<CatalogueColumn> columnCatalogue() { return driver().columnCatalogue(); }

    // Sees the text of every statement sent through the connection and its recordsets, before it
    // runs (tests assert SQL with it); none by default.
    using StatementHook = std::function<void(const QString &sql)>;
    void setStatementHook(StatementHook hook) { m_statementHook = std::move(hook); }
    void reportStatement(const QString &sql) const {
        if (m_statementHook) m_statementHook(sql);
    }
    // Whether a hook sees the statements: a text made only for it is spared when none does.
    bool reportsStatements() const { return bool(m_statementHook); }

    // Sees every commit asked of the connection, once it went through, with whether it ended the
    // outermost transaction (tests count commits with it); none by default.
    using CommitHook = std::function<void(bool outermost)>;
    void setCommitHook(CommitHook hook) { m_commitHook = std::move(hook); }

private:
    // A statement, a commit or a rollback that may end the transaction, and the thread's work: what
    // waits for either end is run then, failed or not.
    template <typename Work>
    auto mayEndWork(Work &&work);
    // Runs what waits for the end of the transaction once none is open.
    void transactionMayHaveEnded();
    void runTransactionEnds();

    QString m_connectionText;
    std::vector<std::function<void()>> m_atTransactionEnd;
    std::uint64_t m_opening = 0;
    CommitHook m_commitHook;
    std::unique_ptr<Driver> m_driver;
    StatementHook m_statementHook;
};

}  // namespace platform::db
