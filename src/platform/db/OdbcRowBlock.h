#pragma once

#include "platform/db/OdbcColumn.h"
#include "platform/db/RowStore.h"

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
    // Leaves the statement reading one row at a time again, with nothing bound.
    void unbind();

    SQLULEN rowsPerBlock() const { return m_rowsPerBlock; }

private:
    QVariant cell(const std::vector<ResultColumn> &columns, size_t column, SQLULEN row);

    SQLHSTMT m_statement;
    SQLULEN m_rowsPerBlock = 1;
    std::vector<SQLLEN> m_sizes;    // of one value, by column
    std::vector<bool> m_fixed;      // by column: isFixed()
    std::vector<SQLLEN> m_rooms;    // by column: boundRoom()
    std::vector<size_t> m_offsets;  // of each column's values in m_data
    std::unique_ptr<char[]> m_data;
    std::vector<SQLLEN> m_indicators;  // by column, then row
    std::vector<SQLUSMALLINT> m_status;
    SQLULEN m_fetched = 0;
};

}  // namespace platform::db::odbc
