#pragma once

#include "platform/db/Driver.h"
#include "platform/db/Field.h"

#include <QHash>
#include <cstdint>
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
    // One a column, made again only when their number changes: the references handed out stay.
    std::vector<Field> fields;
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

    QVariant value(int index) const {
        requireCurrent();
        if (edit != Edit::None) return buffer[size_t(index)];
        return rows.value(size_t(position), size_t(index));
    }
    // The value is swapped in: what the column held goes back to the caller, which drops it.
    void setValue(int index, QVariant &&value) {
        requireCurrent();
        if (lock == LockType::ReadOnly) refuseWrite();
        if (edit == Edit::None) startEdit();
        buffer[size_t(index)].swap(value);
        changed[size_t(index)] = 1;
    }

    bool hasCurrent() const { return !onDeleted && position >= 0 && position < long(rows.size()); }
    void requireOpen() const {
        if (!open) refuseClosed();
    }
    void requireCurrent() const {
        requireOpen();
        if (edit != Edit::Adding && !hasCurrent()) refuseNoCurrent();
    }
    void load(StoredResult result);

    [[noreturn]] static void refuseClosed();
    [[noreturn]] static void refuseNoCurrent();
    [[noreturn]] static void refuseWrite();
    void startEdit();
};

}  // namespace platform::db
