#pragma once

#include "platform/db/RowCursor.h"
#include "platform/db/odbc/OdbcStatement.h"

#include <memory>
#include <vector>

namespace platform::db::odbc {

// A data source's result handed over a block of rows at a time from the statement that read it:
// the program never holds the result whole. The statement ends with the last row or the cursor.
class StatementCursor final : public platform::db::RowCursor {
public:
    // `statement` has run and stands at the result that has columns, `columns` describes it;
    // a yes/no column's values are given as booleans.
    StatementCursor(std::unique_ptr<Statement> statement, std::vector<ColumnInfo> columns,
                    std::vector<bool> yesNo);

    const std::vector<ColumnInfo> &columns() const override { return m_columns; }
    bool next() override;
    QVariant value(int column) const override;
    std::span<const QVariant> heldRow() const override;

private:
    void end();
    // The block just read with its yes/no values made booleans, once for every cell.
    void settleYesNo();

    std::unique_ptr<Statement> m_statement;
    std::vector<ColumnInfo> m_columns;
    std::vector<bool> m_yesNo;
    // The block of rows read, their values one row after the other; kept between blocks so its
    // room is taken once.
    std::vector<QVariant> m_cells;
    size_t m_at = 0;  // the first value of the current row in m_cells
    bool m_started = false;
};

}  // namespace platform::db::odbc
