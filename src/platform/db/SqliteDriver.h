#pragma once

#include "platform/db/Driver.h"
#include "platform/db/JetDialect.h"

#include <QHash>
#include <QSet>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

// A SQLite file standing in for a Jet database: runs the Jet dialect, with the Jet functions
// registered, WAL journaling and a busy timeout so several programs can share the file.
class SqliteDriver final : public Driver {
public:
    // Opens an existing file; throws VbError (3343 when it is not a database).
    explicit SqliteDriver(const QString &path);
    ~SqliteDriver() override;

    Dialect dialect() const override { return Dialect::Jet; }
    void close() override;
    long execute(const QString &sql) override;
    QueryResult query(const QString &sql) override;
    StoredResult queryStored(const QString &sql) override;
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    QStringList primaryKey(const QString &table) override;
    QVariant insertRow(const QString &table, const QStringList &columns,
                       const std::vector<QVariant> &values) override;
    long updateRows(const QString &table, const QStringList &columns, const std::vector<QVariant> &values,
                    const QStringList &whereColumns, const std::vector<QVariant> &whereValues) override;
    long deleteRows(const QString &table, const QStringList &whereColumns,
                    const std::vector<QVariant> &whereValues) override;

    sqlite3 *handle() const { return m_db; }
    void setBusyTimeout(int milliseconds);

    // How long a statement waits for another program's lock before failing with 3050.
    static constexpr int kBusyTimeoutMs = 10000;

    struct TableColumn {
        QString name;
        int adoType;
        bool key;
        bool autoIncrement;
    };

private:
    struct Statement;

    // The last INSERT whose values were taken out: a statement that only differs from it in those
    // values is recognised from its text, without cutting it into tokens again.
    struct InsertShape {
        jet::Tokens shape;       // as written
        jet::Tokens separated;   // the values replaced by markers
        std::vector<bool> open;  // the places of the values
        QString key;
        jet::Tokens filled;
        void remember(const QString &statement, const jet::Tokens &written,
                      const jet::Tokens &separatedTokens, const QString &shapeKey);
        bool matches(const QString &statement, std::vector<QVariant> &values);
    };

    jet::Plan plan(const QString &statement);
    sqlite3_stmt *prepare(const QString &sql);
    void release(sqlite3_stmt *stmt, const QString &sql);
    void attach(const QStringList &files);
    long run(const QString &sql, const std::vector<QVariant> &params = {});
    long runSelectInto(const jet::Plan &p);
    long runInsertByName(const jet::Plan &p);
    const std::vector<TableColumn> &tableColumns(const QString &table);
    int columnType(const QString &table, const QString &column);
    // Binds values[i] for columns[i] into `params` and writes `pattern` (%1 the column, %2 the
    // parameter number) for each, joined by `separator`.
    QString bindAll(const QString &table, const QStringList &columns, const std::vector<QVariant> &values,
                    const QString &pattern, const QString &separator, std::vector<QVariant> &params);
    void forgetSchema();
    void normaliseOnWrite(const QString &table);
    void requireOpen() const;

    sqlite3 *m_db = nullptr;
    int m_transactionDepth = 0;
    QHash<QString, jet::Plan> m_plans;
    InsertShape m_lastInsert;
    QSet<size_t> m_seenOnce;
    QHash<QString, sqlite3_stmt *> m_statements;
    QHash<QString, std::vector<TableColumn>> m_tables;
    QSet<QString> m_attached;
};

}  // namespace platform::db
