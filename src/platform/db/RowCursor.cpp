/*
 * Lets a result that was read whole be walked through the forward-only cursor interface, stepping
 * over rows already in memory.
 */
#include "platform/db/RowCursor.h"

namespace platform::db {

namespace {

class StoredRowCursor final : public RowCursor {
public:
    explicit StoredRowCursor(StoredResult result) : m_result(std::move(result)) {}
    const std::vector<ColumnInfo> &columns() const override { return m_result.columns; }
    bool next() override {
        // The position stops at the row count, so further calls keep answering false: with 2 rows
        // it goes -1, 0, 1, 2 and stays there.
        if (m_row < long(m_result.rows.size())) ++m_row;
        return m_row < long(m_result.rows.size());
    }
    QVariant value(int column) const override {
        // Before the first next(), past the last row or for a column out of range the value is
        // null.
        if (m_row < 0 || m_row >= long(m_result.rows.size()) || column < 0 ||
            size_t(column) >= m_result.columns.size())
            return {};
        return m_result.rows.value(size_t(m_row), size_t(column));
    }

private:
    StoredResult m_result;
    long m_row = -1;
};

}  // namespace

std::unique_ptr<RowCursor> Driver::queryForward(const QString &sql) {
    return storedCursor(queryStored(sql));
}

std::unique_ptr<RowCursor> storedCursor(StoredResult result) {
    return std::make_unique<StoredRowCursor>(std::move(result));
}

}  // namespace platform::db
