// The Jet file's forward read: the statement is stepped as rows are asked for, so only a block of
// rows is held whatever the size of the result.
#include "platform/db/ColumnValues.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/sqlite/ExpressionColumnType.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "platform/runtime/ErrorState.h"

#include <sqlite3.h>
#include <climits>
#include <optional>

namespace platform::db {

class SqliteRowCursor final : public RowCursor {
public:
    // Prepares and binds the plan's statement and steps to its first row. Failures throw VbError.
    SqliteRowCursor(SqliteDriver &driver, const jet::Plan &plan) : m_driver(driver), m_sql(plan.sql) {
        m_st = driver.prepare(m_sql, m_writes);
        try {
            SqliteDriver::bindPlanValues(m_st, plan.params, m_texts);
            fill();
            if (m_failure && m_rows.empty()) throw *m_failure;
            // Described after the first step: a statement SQLite made again for a schema another
            // copy changed gives its new columns then.
            const SqliteDriver::ResultColumns described = driver.makeResultColumns(m_st);
            m_columns = described.columns;
            m_types = described.types;
            m_declared = described.declared;
            if (m_rows.empty()) m_rows.setColumnTypes(m_types);
            for (size_t i = 0; i < m_types.size(); ++i) m_rows.setColumnType(i, m_types[i]);
            describeExpressions();
            if (m_done) end();
        } catch (...) {
            end();
            throw;
        }
    }
    ~SqliteRowCursor() override { end(); }

    const std::vector<ColumnInfo> &columns() const override { return m_columns; }

    bool next() override {
        if (m_row + 1 < m_rows.size()) {
            ++m_row;
            return true;
        }
        m_row = m_rows.size();
        if (m_done) {
            end();
            if (!m_failure) return false;
            const VbError failure = *m_failure;
            m_failure.reset();
            throw failure;
        }
        fill();
        return next();
    }

    QVariant value(int column) const override {
        if (m_row >= m_rows.size() || column < 0 || size_t(column) >= m_columns.size()) return {};
        if (m_declared[size_t(column)]) return m_rows.value(m_row, size_t(column));
        return expressionValue(m_rows.raw(m_row, size_t(column)));
    }

private:
    // Rows typed and held at a time: few enough to cost nothing, many enough that the typing's
    // own set-up is spread thin.
    static constexpr size_t kBlockRows = 256;

    // The next block of rows; m_done after the last. A failure is kept to be told once the rows
    // before it have been handed over.
    void fill() {
        m_rows = RowStore();
        m_row = size_t(-1);
        try {
            m_driver.requireOpen();
            const LockWait::Statement waits;
            const SqliteChangeStamps::Following running(m_driver.m_changes, m_writes,
                                                        SqliteChangeStamps::Phase::Running);
            int rc = SQLITE_ROW;
            while (m_rows.size() < kBlockRows && (rc = sqlite3_step(m_st)) == SQLITE_ROW) {
                // The first row gives the count of columns; their types come once it is read.
                if (m_types.empty()) m_types.assign(size_t(sqlite3_column_count(m_st)), AdoType::VarWChar);
                if (m_rows.empty()) m_rows.setColumnTypes(m_types);
                for (int i = 0; i < int(m_types.size()); ++i) SqliteDriver::appendResultCell(m_rows, m_st, i);
                m_rows.endRow();
            }
            if (rc == SQLITE_ROW) return;
            if (rc != SQLITE_DONE) SqliteErrors::raise(m_driver.handle(), rc);
        } catch (const VbError &error) {
            m_failure = error;
        }
        m_done = true;
    }

    // An expression's value as a stored read would type a column of it alone.
    static QVariant expressionValue(const QVariant &raw) {
        if (raw.userType() == QMetaType::LongLong) {
            const qlonglong v = raw.toLongLong();
            if (v >= INT_MIN && v <= INT_MAX) return QVariant(int(v));
        }
        if (raw.userType() == QMetaType::QByteArray)
            return ColumnValues::readValue(raw, AdoType::LongVarBinary);
        return raw;
    }

    // An expression's column is described by its first value, as a stored read of that row alone
    // would describe it, except that a text stays text.
    void describeExpressions() {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            if (m_declared[i]) continue;
            const auto type = expressionColumnType(m_rows, i, 1, TextDates::StayText);
            m_columns[i].adoType = type.adoType;
            m_columns[i].definedSize = type.definedSize;
        }
    }

    // The statement goes back to the driver's cache, reset: nothing stays open on the file (a
    // read open in WAL mode would keep the log from being checkpointed).
    void end() {
        if (!m_st) return;
        m_driver.release(std::exchange(m_st, nullptr), m_sql, std::move(m_writes));
    }

    SqliteDriver &m_driver;
    QString m_sql;
    SqliteWrites m_writes;
    QVarLengthArray<char, 1024> m_texts;  // bound in place: lives as long as the statement
    sqlite3_stmt *m_st = nullptr;
    std::vector<ColumnInfo> m_columns;
    std::vector<int> m_types;
    std::vector<bool> m_declared;
    RowStore m_rows;
    size_t m_row = size_t(-1);  // in m_rows; before the first row, the next one is 0
    bool m_done = false;        // the statement gave its last row, or failed
    std::optional<VbError> m_failure;
};

std::unique_ptr<RowCursor> SqliteDriver::queryForward(const QString &sql) {
    refuseAfterUndone();
    const LockWait::Statement waits;
    const jet::Plan p = m_plans.plan(sql);
    // Only a plain read steps forward; anything else is run as a recordset would run it.
    if (p.kind != jet::Plan::Kind::Plain || !p.writtenTable.isEmpty()) return storedCursor(queryStored(sql));
    attach(p.attachments);
    return std::make_unique<SqliteRowCursor>(*this, p);
}

}  // namespace platform::db
