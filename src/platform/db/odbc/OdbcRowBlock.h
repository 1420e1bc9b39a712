#pragma once

#include "platform/db/RowStore.h"
#include "platform/db/odbc/OdbcColumn.h"

#include <sql.h>
#include <QVariant>
#include <memory>
#include <vector>

namespace platform::db::odbc {

// Buffers bound to every column of a result, filled a block of rows at a time: one call to the
// driver per block instead of one per cell. Only for results whose columns all have a bounded
// size; the bindings stay while the statement's columns stay the same.
class RowBlock {
public:
    static bool fits(const std::vector<ResultColumn> &columns);
    // Binds the buffers; throws VbError, with nothing left bound, when the driver refuses.
    RowBlock(SQLHSTMT statement, const std::vector<ResultColumn> &columns);
    RowBlock(const RowBlock &) = delete;
    RowBlock &operator=(const RowBlock &) = delete;

    // Reads every row of the current result, of the columns the block was bound for.
    void readInto(const std::vector<ResultColumn> &columns, Rows &rows);
    // Reads the next block of rows of the current result onto `rows`; false once none is left.
    bool readBlock(const std::vector<ResultColumn> &columns, Rows &rows);
    // The same with the rows' values one row after the other in `cells`: no array of its own a row.
    bool readBlock(const std::vector<ResultColumn> &columns, std::vector<QVariant> &cells);
    // Leaves the statement reading one row at a time again, with nothing bound.
    void unbind();
    // A new result is to be read with the same bindings.
    void startResult() { m_lastBlock = false; }

    SQLULEN rowsPerBlock() const { return m_rowsPerBlock; }

private:
    // How a column's bound values are read, settled once for the block rather than for each cell.
    struct Slot {
        SQLLEN size;    // of one value
        SQLLEN room;    // boundRoom()
        size_t offset;  // of the column's values in m_data
        bool fixed;     // isFixed()
    };

    // Fetches the next block; false once none is left.
    bool fetch();
    // The values of a fetched row, appended to `out`.
    void appendRow(const std::vector<ResultColumn> &columns, SQLULEN row, std::vector<QVariant> &out);
    QVariant cell(const ResultColumn &column, const Slot &slot, const SQLLEN *indicators, SQLUSMALLINT number,
                  SQLULEN row);

    SQLHSTMT m_statement;
    SQLULEN m_rowsPerBlock = 1;
    std::vector<Slot> m_slots;  // by column
    std::unique_ptr<char[]> m_data;
    std::vector<SQLLEN> m_indicators;  // by column, then row
    std::vector<SQLUSMALLINT> m_status;
    SQLULEN m_fetched = 0;
    bool m_lastBlock = false;  // the block fetched was short of full: the result has no more rows
};

}  // namespace platform::db::odbc
