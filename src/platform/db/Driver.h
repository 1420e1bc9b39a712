#pragma once

#include "platform/db/AdoTypes.h"
#include "platform/db/RowStore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::db {

struct ColumnInfo {
    QString name;
    int adoType = AdoType::VarWChar;
    long definedSize = 0;
    QString baseTable;  // empty for an expression column
    QString baseColumn;
    bool autoIncrement = false;
};

struct QueryResult {
    std::vector<ColumnInfo> columns;
    Rows rows;
};

// One entry of a connection's column catalogue: a column of a table (or view), as the database
// names them.
struct CatalogueColumn {
    QString table;
    QString column;
    bool operator==(const CatalogueColumn &) const = default;
};

// Each column by its name as spelled and in lower case; the first of two equal names wins.
QHash<QString, int> columnNames(const std::vector<ColumnInfo> &columns);

// A result as a recordset keeps it.
struct StoredResult {
    std::vector<ColumnInfo> columns;
    RowStore rows;
    QHash<QString, int> names;  // columnNames(columns), when the engine keeps them made
};

class EngineSyntax;
class RowCursor;

// One engine behind a Connection. Every failure throws platform::VbError with the numbers the
// system tests (see ErrorCodes.h).
class Driver {
public:
    virtual ~Driver() = default;
    virtual Dialect dialect() const = 0;
    // What its statements write differently from other engines' (one object for the engine, alive
    // for the whole program).
    virtual const EngineSyntax &syntax() const = 0;
    virtual void close() = 0;
    // Runs a statement in the engine's dialect as given (the SQLite driver speaks the Jet
    // dialect); returns the rows it changed.
    virtual long execute(const QString &sql) = 0;
    // Reads the whole result of a query.
    virtual QueryResult query(const QString &sql) = 0;
    // The same, in the form a recordset keeps; an engine may give its cells without building
    // every value.
    virtual StoredResult queryStored(const QString &sql) {
        QueryResult r = query(sql);
        return {std::move(r.columns), RowStore(std::move(r.rows)), {}};
    }
    // The rows of a query a few at a time, as the engine hands them over; an engine that reads no
    // other way reads the whole result first.
    virtual std::unique_ptr<RowCursor> queryForward(const QString &sql);
    virtual void begin() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;
    // Whether the engine holds a transaction open now, however it was begun (a "BEGIN" sent as a
    // statement too).
    virtual bool transactionOpen() { return inTransaction(); }
    // The key the engine generated for the one row the last statement inserted, when the
    // statement's own answer brought it; nothing when it must be asked.
    virtual std::optional<std::int64_t> generatedKey() const { return std::nullopt; }
    // How long a statement waits in all for another session's locks (0: LockWait::limitMs()); an
    // engine whose waits are bounded otherwise (SQLite's busy handler) keeps its own.
    virtual void setLockWait(int /*milliseconds*/) {}
    // Asks the engine to end the statement another thread runs now on this connection (a wait for a
    // lock by name at its bound); nothing where it cannot. Safe from any thread.
    virtual void cancelRunning() {}
    // The pages of its file an engine keeps in memory, as SQLite's cache_size gives the bound
    // (pages, or KiB when negative); nothing for an engine whose server keeps its own pages.
    virtual std::optional<int> pageCache() { return std::nullopt; }
    virtual void setPageCache(int /*size*/) {}
    // Whether the file holds more than a cache of `size` (as pageCache() gives it) keeps, and that
    // cache more than `kib`.
    virtual bool fileLargerThanCache(int /*size*/, int /*kib*/) { return false; }
    // Changes when the driver opened a new session on the server: what the old one held (named
    // locks, session variables) is gone.
    virtual std::uint64_t session() const { return 0; }
    // A value that stays the same exactly while nothing can have changed the tables for this
    // connection (its own writes, a rollback, another connection's commit), never given by another
    // connection; nothing when the engine cannot tell, and then whatever was read must be read again.
    virtual std::optional<std::uint64_t> changeStamp(const QStringList &) { return std::nullopt; }

    // Every column of every table and view of the database: tables by name without regard to case,
    // the columns of each in the order they were declared.
    virtual std::vector<CatalogueColumn> columnCatalogue() = 0;

    // Write-back of recordset rows, values bound as parameters.
    virtual QStringList primaryKey(const QString &table) = 0;
    // Returns the value of the table's auto-increment column for the new row, or Null.
    virtual QVariant insertRow(const QString &table, const QStringList &columns,
                               const std::vector<QVariant> &values) = 0;
    // Several rows of the same columns in one statement, in order; the rows it stored. The new
    // rows' counters are not read back.
    virtual long insertRows(const QString &table, const QStringList &columns,
                            const std::vector<std::vector<QVariant>> &rows) {
        for (const std::vector<QVariant> &row : rows) insertRow(table, columns, row);
        return long(rows.size());
    }
    // The same with the rows' values one row after the other in `cells`, a row's worth of values
    // for each row: no array of its own a row.
    virtual long insertCells(const QString &table, const QStringList &columns,
                             std::span<const QVariant> cells) {
        const size_t width = size_t(std::max<qsizetype>(columns.size(), 1));
        std::vector<std::vector<QVariant>> rows;
        for (size_t at = 0; at < cells.size(); at += width) {
            const std::span<const QVariant> row = cells.subspan(at, std::min(width, cells.size() - at));
            rows.emplace_back(row.begin(), row.end());
        }
        return insertRows(table, columns, rows);
    }
    virtual long updateRows(const QString &table, const QStringList &columns,
                            const std::vector<QVariant> &values, const QStringList &whereColumns,
                            const std::vector<QVariant> &whereValues) = 0;
    virtual long deleteRows(const QString &table, const QStringList &whereColumns,
                            const std::vector<QVariant> &whereValues) = 0;
};

}  // namespace platform::db
