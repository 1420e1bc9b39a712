#pragma once

#include "platform/db/Driver.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/LockWait.h"
#include "platform/db/RowCursor.h"
#include "platform/db/jet/JetPlanCache.h"
#include "platform/db/sqlite/SqliteChangeStamps.h"
#include "platform/db/sqlite/SqliteHandleSettings.h"
#include "platform/db/sqlite/SqliteStatementCache.h"

#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <array>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

class SqliteWriteValues;

// A SQLite file standing in for a Jet database: runs the Jet dialect, with the Jet functions
// registered, WAL journaling and a wait for other programs' locks so several programs can share the
// file.
class SqliteDriver final : public Driver {
public:
    // Opens an existing file; throws VbError (3343 when it is not a database).
    explicit SqliteDriver(const QString &path, Durability durability = Durability::Full);
    ~SqliteDriver() override;

    Dialect dialect() const override { return Dialect::Jet; }
    const EngineSyntax &syntax() const override { return sqliteSyntax(); }
    void close() override;
    long execute(const QString &sql) override;
    QueryResult query(const QString &sql) override;
    StoredResult queryStored(const QString &sql) override;
    // Steps the statement as its rows are asked for (SqliteRowCursor.cpp).
    std::unique_ptr<RowCursor> queryForward(const QString &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    bool transactionOpen() override;
    std::optional<std::uint64_t> changeStamp(const QStringList &tables) override;
    // SQLite's cache_size of the main file (SqlitePageCache.cpp).
    std::optional<int> pageCache() override;
    void setPageCache(int size) override;
    bool fileLargerThanCache(int size, int kib) override;

    std::vector<CatalogueColumn> columnCatalogue() override;
    QStringList primaryKey(const QString &table) override;
    QVariant insertRow(const QString &table, const QStringList &columns,
                       const std::vector<QVariant> &values) override;
    long insertRows(const QString &table, const QStringList &columns,
                    const std::vector<std::vector<QVariant>> &rows) override;
    long insertCells(const QString &table, const QStringList &columns,
                     std::span<const QVariant> cells) override;
    long updateRows(const QString &table, const QStringList &columns, const std::vector<QVariant> &values,
                    const QStringList &whereColumns, const std::vector<QVariant> &whereValues) override;
    long deleteRows(const QString &table, const QStringList &whereColumns,
                    const std::vector<QVariant> &whereValues) override;

    sqlite3 *handle() const { return m_db; }
    void setBusyTimeout(int milliseconds);
    // Whether lookups, updates and deletes that differ only in their values share one plan (the
    // default); off, each is sent with its values written in.
    void bindQueryValues(bool on) {
        m_plans.clear();
        m_plans.bindQueryValues(on);
    }

    // Prepared statements kept, the most recently used.
    static constexpr int kStatementCacheSize = 128;

    struct TableColumn {
        QString name;
        int adoType;
        bool key;
        bool autoIncrement;
        QString defaultValue;  // SQL; null when it has none
    };

private:
    friend class SqliteRowCursor;
    // Binds a plan's values to its statement; texts are read in place from `texts` until the
    // statement is reset.
    static void bindPlanValues(sqlite3_stmt *st, const std::vector<QVariant> &params,
                               QVarLengthArray<char, 1024> &texts);
    // Keeps the current row's cell of `column` as SQLite gives it.
    static void appendResultCell(RowStore &rows, sqlite3_stmt *st, int column);
    // A statement of the cache, reset and given back whatever happens while it runs. Every step
    // goes through step(), which moves the change stamps of what the statement writes.
    struct Statement {
        Statement(SqliteDriver &d, const QString &text) : driver(d), sql(text), st(d.prepare(text, writes)) {}
        ~Statement() { driver.release(st, sql, std::move(writes)); }
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;
        int step();
        SqliteDriver &driver;
        QString sql;
        LockWait::Statement waits;  // before st: preparing may wait too
        SqliteWrites writes;        // before st: prepare fills it
        sqlite3_stmt *st;
    };

    sqlite3_stmt *prepare(const QString &sql, SqliteWrites &writes);
    void release(sqlite3_stmt *stmt, const QString &sql, SqliteWrites writes);
    void attach(const QStringList &files);
    // Lets go of the files attached through IN, unless a read still steps through one.
    void detachAll();
    long run(const QString &sql, const std::vector<QVariant> &params = {});
    long run(const QString &sql, const SqliteWriteValues &values);
    // Steps a statement whose values are bound to its end; the rows it changed.
    long runBound(Statement &s);
    long runSelectInto(const jet::Plan &p);
    long runInsertByName(const jet::Plan &p);
    // Inserts `rows` rows of the columns in one statement, `at(r, c)` the value of row r, column c.
    template <typename At>
    long insertEach(const QString &table, const QStringList &columns, size_t rows, const At &at);
    using Columns = std::vector<TableColumn>;
    const Columns &tableColumns(const QString &table);
    int columnType(const QString &table, const QString &column);

    // The statement that writes rows of a table by the given columns, and the types its values
    // are stored as, in the order they are bound; made once per table and columns.
    enum class WriteKind : char { Insert = 'I', Update = 'U', Delete = 'D' };
    struct WriteShape {
        QString sql;
        std::vector<int> types;
        bool counter = false;  // the table has an auto-increment column
        // The same statement without the rules, and the rule of each column it writes: what the
        // program binds is nearly always in kept form already, and SQLite then spares the calls.
        // Empty when the rules add more than calls around the values.
        QString plainSql;
        std::vector<char> rules;
        // The statement for values that the rules would all leave as they are, or not
        // (SqliteWriteValues::keptAsBound).
        const QString &sqlFor(bool keptAsBound) const;
    };
    // An insert names `rows` rows of the columns.
    std::shared_ptr<const WriteShape> writeShape(WriteKind kind, const QString &table,
                                                 const QStringList &columns, const QStringList &whereColumns,
                                                 qsizetype rows = 1);
    WriteShape makeWriteShape(WriteKind kind, const QString &table, const QStringList &columns,
                              const QStringList &whereColumns, qsizetype rows);

    // What a query's columns are, as its prepared statement gives them: read once while the
    // statement stays prepared as it was.
    struct ResultColumns {
        sqlite3_stmt *st = nullptr;
        int reprepared = 0;
        std::vector<ColumnInfo> columns;
        std::vector<int> types;
        std::vector<bool> declared;  // false: an expression, typed by its values
        QHash<QString, int> names;
    };
    std::shared_ptr<const ResultColumns> resultColumns(const Statement &s);
    ResultColumns makeResultColumns(sqlite3_stmt *st);
    void forgetSchema();
    // The statement that writes `table` by `sql` keeping money, dates and yes/no in Jet's forms:
    // once per statement text (keptWrite), or for a shape made once (keptForms).
    QString keptWrite(const QString &table, const QString &sql);
    QString keptForms(const QString &table, const QString &sql);
    // (Re)makes the triggers that keep the values of `table` in Jet's forms, for the statements
    // keptForms cannot read.
    void writeRules(const QString &table);
    void dropWriteRules(const QString &name, const QString &prefix);
    // The same once for a table this connection writes, unless it has no such table.
    void ensureWriteRules(const QString &table);
    void dropStoredRules(const QString &schema);
    void requireOpen() const;
    // Whether SQLite undid the caller's transaction by itself, which the caller has yet to end.
    bool undoneByEngine() const;
    // requireOpen(), and the caller's work refused while its transaction stands undone.
    void refuseAfterUndone() const;
    void endUndoneLevel();

    sqlite3 *m_db = nullptr;
    SqliteChangeStamps m_changes;
    Durability m_durability;
    int m_transactionDepth = 0;
    jet::PlanCache m_plans;
    SqliteStatementCache m_statements{kStatementCacheSize};
    // By the name in lower case, and as callers spell it (the same few, over and over).
    QHash<QString, std::shared_ptr<const Columns>> m_tables;
    QHash<QString, std::shared_ptr<const Columns>> m_tablesAsNamed;
    QHash<QString, std::shared_ptr<const WriteShape>> m_writeShapes;
    // The shapes of the last few writes, told by their names alone: a voucher writes its header and
    // its lines by the same columns each time, and spelling out a key costs more than comparing.
    struct RecentShape {
        WriteKind kind;
        qsizetype rows;
        QString table;
        QStringList columns, whereColumns;
        std::shared_ptr<const WriteShape> shape;
    };
    std::array<RecentShape, 4> m_recentShapes;
    size_t m_nextRecentShape = 0;
    QHash<QString, std::shared_ptr<const ResultColumns>> m_resultColumns;  // by statement text
    QSet<QString> m_attached;
    QSet<QString> m_ruled;                 // tables given their write triggers, as statements name them
    QHash<QString, QString> m_keptWrites;  // by the statement as planned
};

}  // namespace platform::db
