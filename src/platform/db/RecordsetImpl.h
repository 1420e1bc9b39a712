#pragma once

#include "platform/db/Driver.h"
#include "platform/db/Field.h"

#include <QHash>
#include <cstdint>
#include <deque>
#include <optional>

namespace platform::db {

class Connection;

// The state behind a Recordset, shared with its fields.
struct RecordsetImpl {
    enum class Edit { None, Editing, Adding };

    Connection *connection = nullptr;
    QString source;
    CursorType cursor = CursorType::Static;
    LockType lock = LockType::ReadOnly;
    bool open = false;

    std::vector<ColumnInfo> columns;
    RowStore rows;
    std::deque<Field> fields;    // stable addresses for the references handed out
    QHash<QString, int> byName;  // name as spelled and in lower case -> index
    // The table a row is written to and the columns that belong to it, found at the first write
    // after a load.
    struct BaseTable {
        QString table;
        std::vector<int> columns;
    };
    std::optional<BaseTable> base;

    // 0-based row; -1 is BOF, rows.size() is EOF.
    long position = -1;
    // The current row was deleted: no current record until the next move.
    bool onDeleted = false;

    Edit edit = Edit::None;
    std::vector<QVariant> buffer;
    // One byte a column, not std::vector<bool>: a row's flags are walked and compared as a block.
    std::vector<std::uint8_t> changed;
    long positionBeforeAdd = -1;
    // Rows added in batch mode and not sent yet: the columns each names and its values.
    struct Waiting {
        QStringList names;
        std::vector<QVariant> values;
    };
    std::vector<Waiting> waiting;
    // The columns the last write named: rows that set the same ones (a voucher's lines) share
    // one list, which a batch then tells alike at a glance.
    std::vector<std::uint8_t> lastChanged;
    QStringList lastNames;

    QVariant value(int index) const;
    void setValue(int index, QVariant value);

    bool hasCurrent() const { return !onDeleted && position >= 0 && position < long(rows.size()); }
    void requireOpen() const;
    void requireCurrent() const;
    void load(StoredResult result);
};

}  // namespace platform::db
