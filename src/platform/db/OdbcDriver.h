#pragma once

#include "platform/db/Driver.h"
#include "platform/db/OdbcSavepoints.h"
#include "platform/db/OdbcStatementCache.h"

#include <sql.h>
#include <QHash>
#include <QSet>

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
    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTransaction; }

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

    // Off, lookups, updates and deletes go with their values written in: the plain path the
    // shared one is checked against.
    void bindQueryValues(bool on) { m_bindQueryValues = on; }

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
    SQLHDBC connection() const;
    void endTransaction(const QString &completion);
    QString autoIncrementColumn(const QString &table);
    bool isYesNoColumn(const ColumnInfo &column);
    void settleTinyIntColumns(QueryResult &result);
    QueryResult queryKept(const QString &sql);
    void forgetKeptAfter(const QString &sql);
    // The statement kept prepared for the shape of a statement whose values were taken out, or
    // none when the shape is new or the server cannot prepare it: the text then goes as written.
    odbc::Statement *keptShape(const QString &shape);
    template <typename Work>
    auto runShaped(const QString &shape, Work &&work);
    // Runs the work of one statement with the savepoints kept in step and what a failure may
    // have made stale dropped.
    template <typename Work>
    auto tracked(const odbc::SavepointStep &step, Work &&work);
    long executeTracked(const QString &sql);
    void sendHeldReleases();
    QVariant insertRowUntracked(const QString &table, const QStringList &columns,
                                const std::vector<QVariant> &values);
    long updateRowsUntracked(const QString &table, const QStringList &columns,
                             const std::vector<QVariant> &values, const QStringList &whereColumns,
                             const std::vector<QVariant> &whereValues);
    void afterFailure();

    SQLHENV m_environment = SQL_NULL_HENV;
    SQLHDBC m_connection = SQL_NULL_HDBC;
    odbc::TextForm m_text = odbc::TextForm::Wide;
    bool m_inTransaction = false;
    QHash<QString, QString> m_autoIncrementColumns;  // by table name in small letters
    QHash<QString, bool> m_yesNoColumns;             // by "table.column" in small letters
    // INSERTs kept prepared by shape, and SELECTs whose very text came back.
    odbc::StatementCache m_inserts{32};
    odbc::StatementCache m_selects{64};
    // Lookups, updates and deletes kept prepared by their shape, and shapes the server refused.
    odbc::StatementCache m_shapes{128};
    QSet<QString> m_unpreparable;
    odbc::Savepoints m_savepoints;
    // The columns of reads that can give no row ("WHERE 1=2"), which the program opens to add rows
    // to a table: the table's structure, kept until this connection changes a table or a statement
    // fails.
    QHash<QString, QueryResult> m_structures;
    bool m_bindQueryValues = true;
    // The names of the columns of the last read, when a statement kept prepared had them made.
    QHash<QString, int> m_lastNames;
    bool m_insertReturns = false;  // INSERT ... RETURNING gives a new row's id
};

}  // namespace platform::db
