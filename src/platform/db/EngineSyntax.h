#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace platform::db {

class Connection;
struct StoredResult;

// A quick condition that holds on every row where a text column holds a text case aside as the grid
// compares (QString::contains, letter by letter case folded), and on few rows more, to go before the
// slower exact comparison: most rows fail it at less cost.
class QuickFilter {
public:
    virtual ~QuickFilter() = default;
    // For the column `name` as a condition names it, whose table and column in the database are
    // `table` and `column`: the condition, or an empty text where it could lose a row.
    virtual QString condition(const QString &table, const QString &column, const QString &name,
                              const QString &text) = 0;
};

// What differs between engines in the statements the shared layer writes and the questions it asks,
// as each engine's driver hands it out (Driver::syntax()): the shared code asks its engine and never
// tests which engine it has. Texts that start a clause begin with a blank, to follow what comes before.
class EngineSyntax {
public:
    virtual ~EngineSyntax() = default;

    // A name as a statement writes it, whatever it holds; empty where the engine has no way to
    // write it.
    virtual QString quoteName(const QString &name) const = 0;
    // The name an index of `table` called `index` has in the database.
    virtual QString indexName(const QString &table, const QString &index) const = 0;
    // A comparison that holds where both are null too.
    virtual QString sameValue(const QString &a, const QString &b) const = 0;
    // The quoted LIKE pattern whose signs keep their meaning and whose backslash stands for itself.
    virtual QString likePattern(const QString &pattern) const = 0;

    // After an ORDER BY: the first `count` rows; the `count` rows from `first`; every row, for a
    // derived table that must keep its order.
    virtual QString firstRows(long count) const = 0;
    virtual QString window(long count, long first) const = 0;
    virtual QString everyRow() const = 0;
    // Whether a statement without an ORDER BY gives its rows in the order they are kept, the same for
    // every window.
    virtual bool readsInStoredOrder() const = 0;
    // Whether a derived table is handed on row by row as it is read, in its order, so a look that
    // stops at its first row reads no further; not where it is read whole first and then in no set
    // order.
    virtual bool streamsDerivedTables() const = 0;

    // Written after a table's name, the hint that reads the table by its primary key; empty where
    // the engine takes none.
    virtual QString keyIndexHint() const = 0;
    // A statement whose rows name the columns of the table's primary key; empty where the reads do
    // not walk a table by its key, and rows that tie are told apart by every column.
    virtual QString keyColumnsStatement(const QString &table) const = 0;
    // A term of an ORDER BY the engine sorts without walking an index for it.
    virtual QString sortedApart(const QString &term) const = 0;
    // The statement that asks the engine's plan for `statement`, and what the plan says: whether a
    // window walks an index in the order and tests the condition there (no sort, no row read for a
    // row that fails); whether the look reads rows through an index that does not hold what it reads.
    virtual QString planStatement(const QString &statement) const = 0;
    virtual bool planWalksIndex(const StoredResult &plan) const = 0;
    virtual bool planReadsOutOfPlace(const StoredResult &plan) const = 0;
    // The statement that starts the counter of an emptied table at 1 again; empty where the engine
    // has no such statement.
    virtual QString restartCounterStatement(const QString &table) const = 0;

    // The quick filter of text searches on `connection`, which must outlive it; none where the
    // exact comparison is quick enough alone.
    virtual std::unique_ptr<QuickFilter> quickFilter(Connection &connection) const = 0;

    // Statements, tried in turn until one answers, that give in one row the connections the server
    // allows, those it allows the account (0 for no limit of its own), those in use and those of the
    // account in use; none for an engine without a server, which spares no connections.
    virtual QStringList connectionCountStatements() const = 0;
    // The statement that names the database a connection works in, and the one that puts another
    // connection on it; empty where the connection text says it all.
    virtual QString currentDatabaseStatement() const = 0;
    virtual QString useDatabaseStatement(const QString &database) const = 0;

    // Locks of the server by name, held by the session that took them until it lets them go or
    // ends: the expression that names the lock `name` of this database (the same for every copy of
    // one build), the query that takes it waiting at most `seconds` (a number as the statement writes
    // it; its one value is 1 when taken) and the one that lets it go. Empty where the engine has none:
    // a file's write transaction keeps the other copies out.
    virtual QString namedLock(const QString &name) const = 0;
    virtual QString takeNamedLock(const QString &lock, const QString &seconds) const = 0;
    virtual QString releaseNamedLock(const QString &lock) const = 0;
    // Written after a query inside a transaction, what keeps the rows it read from other sessions'
    // writes until the transaction ends; empty where the transaction's own lock already does.
    virtual QString sharedRead() const = 0;
    // The statements that set a savepoint `name` inside the open transaction, undo what followed
    // it, and let it go; by default as SQL spells them.
    virtual QString savepoint(const QString &name) const;
    virtual QString rollbackToSavepoint(const QString &name) const;
    virtual QString releaseSavepoint(const QString &name) const;
    // A query whose rows give every index of the database's tables, one row for each column of each
    // index: the table, the index (as indexName() gives it), 1 for a unique one, the column; ordered
    // by table and index, the columns of an index in its order.
    virtual QString indexCatalogueStatement() const = 0;
    // One statement that replaces the index `index` of `table` (dropped first when `dropFirst`) by
    // one over `columns`, made whole or not at all; empty where the engine needs more than one.
    virtual QString replaceIndexStatement(const QString &table, const QString &index,
                                          const QStringList &columns, bool unique, bool dropFirst) const = 0;
    // The query whose one value is the key the engine generated for the row this session inserted
    // last.
    virtual QString generatedKeyStatement() const = 0;
};

// Where a plan gives the column `name`, without regard to case; -1 where it gives none.
int planColumn(const StoredResult &plan, QLatin1StringView name);

}  // namespace platform::db
