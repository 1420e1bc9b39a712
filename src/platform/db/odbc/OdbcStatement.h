#pragma once

#include "platform/db/Driver.h"
#include "platform/db/odbc/OdbcColumn.h"
#include "platform/db/odbc/OdbcParameter.h"
#include "platform/db/odbc/OdbcRowBlock.h"

#include <sql.h>
#include <QVariant>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db::odbc {

// One ODBC statement handle: runs a text (with bound parameters when given) and reads its rows.
class Statement {
public:
    explicit Statement(SQLHDBC connection, TextForm text = TextForm::Wide);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // '?' in the text takes the parameters in order.
    void execute(const QString &sql, const std::vector<QVariant> &parameters = {});
    // Prepares the text once; run() executes it with each set of parameters.
    void prepare(const QString &sql);
    // The catalogue function SQLColumns over every table of `catalog`; its rows come with readAll().
    void columns(const QString &catalog);
    void run(const BoundValues &parameters);
    // run() for an INSERT of `rows` rows: the client library reports a value the server refused
    // for its column as a mere warning, with fewer rows stored; that is an error here.
    void insertRow(const BoundValues &parameters, long rows = 1);
    // insertRow() for an INSERT ... RETURNING: the columns it names for the row stored.
    QueryResult insertRowReturning(const BoundValues &parameters);
    long rowCount();
    // Ends the reading of a result, so a kept statement can run again.
    void closeCursor();
    // Reads every row of the first result that has columns (a procedure may send others first).
    QueryResult readAll();
    // The same a few rows at a time: firstResult() moves to that result and describes its columns
    // (nothing when there is none), readMore() appends its next rows' values to `cells`, one row
    // after the other (false once none is left), endResults() reads off what follows so the
    // connection stays usable.
    std::optional<std::vector<ColumnInfo>> firstResult();
    bool readMore(std::vector<QVariant> &cells);
    void endResults();
    // columnNames() of the last result read, made once for a statement kept prepared; empty for
    // a statement run once.
    const QHash<QString, int> &names() const { return m_names; }
    // Whether the last result was read a block of rows at a time.
    bool readsInBlocks() const { return m_block != nullptr; }

private:
    // The columns of the result, described once for a statement kept prepared: describing costs a
    // conversion of every name the driver gives.
    const std::vector<ResultColumn> &columns(SQLSMALLINT count);
    // The rows of the current result, a block at a time when its columns allow, else cell by cell.
    void readRows(const std::vector<ResultColumn> &columns, Rows &rows);
    // The next block of them (a row, cell by cell); false once none is left.
    bool readSome(const std::vector<ResultColumn> &columns, Rows &rows);
    // Whether the columns are read a block of rows at a time; binds the block at the first call.
    bool inBlocks(const std::vector<ResultColumn> &columns);
    // Fetches the next row cell by cell and appends its values to `out`; false once none is left.
    bool readRow(const std::vector<ResultColumn> &columns, std::vector<QVariant> &out);
    void dropBlock();

    SQLHSTMT m_handle = SQL_NULL_HSTMT;
    TextForm m_text;
    std::vector<ResultColumn> m_columns;
    QHash<QString, int> m_names;  // of m_columns, made once for a statement kept prepared
    bool m_prepared = false;
    SQLRETURN m_lastRun = SQL_SUCCESS;
    // The driver told that no result is left: its cursor is closed already.
    bool m_resultsEnded = false;
    // By number, at the addresses the driver was given. Binding again costs the driver more than
    // writing a value into the buffer it reads at each run: a kept statement binds a parameter again
    // only when its types change or it outgrows it.
    std::deque<BoundParameter> m_parameters;
    std::unique_ptr<RowBlock> m_block;  // bound to m_columns
    bool m_blockRefused = false;
};

}  // namespace platform::db::odbc
