// Writing a recordset's rows back to its base table.
#include "platform/db/ColumnValues.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/Recordset.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/db/ValueRules.h"
#include "platform/db/WaitingRows.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/NullValue.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform::db {

namespace {

constexpr long kRowNotFound = -2147217864;  // "Row cannot be located for updating"

using Target = RecordsetImpl::BaseTable;

// The first column that names a base table picks the table for the whole recordset, so in a join
// only that table's columns are written. The result stays in d.base, and t.columns holds their
// places in d.columns in ascending order. When no column has a base table this throws 3251 and
// stores nothing.
const Target &baseTable(RecordsetImpl &d) {
    if (d.base) return *d.base;
    Target t;
    for (const ColumnInfo &c : d.columns)
        if (!c.baseTable.isEmpty()) {
            t.table = c.baseTable;
            break;
        }
    if (t.table.isEmpty())
        throw VbError(3251, QStringLiteral("No se puede actualizar: la consulta no tiene una tabla base."));
    // Names of other lengths never match, whatever their case; the same characters, as nearly all
    // are, are told by their bytes without a call into the string library.
    t.columns.reserve(d.columns.size());
    // Reads as many characters from both names as table has, so the lengths must be compared
    // before this is called.
    const auto sameCharacters = [&t](const QString &table) {
        return std::memcmp(table.constData(), t.table.constData(), size_t(table.size()) * sizeof(QChar)) == 0;
    };
    for (size_t i = 0; i < d.columns.size(); ++i)
        if (const QString &table = d.columns[i].baseTable;
            table.size() == t.table.size() &&
            (sameCharacters(table) || table.compare(t.table, Qt::CaseInsensitive) == 0))
            t.columns.push_back(int(i));
    return d.base.emplace(std::move(t));
}

// The row is found by its key when the recordset holds the whole key, else by all its values.
void locate(RecordsetImpl &d, const Target &t, QStringList &names, std::vector<QVariant> &values) {
    // These are the stored values, not the edit buffer: an edited key column is still looked up by
    // the value it had when read.
    const std::vector<QVariant> row = d.rows.row(size_t(d.position));
    const QStringList key = d.connection->driver().primaryKey(t.table);
    for (const QString &k : key)
        for (int i : t.columns)
            if (d.columns[size_t(i)].baseColumn.compare(k, Qt::CaseInsensitive) == 0) {
                names << d.columns[size_t(i)].baseColumn;
                values.push_back(row[size_t(i)]);
                break;
            }
    // A partly held key is not enough to tell rows apart. With a key of two columns and only one
    // selected, names holds 1 of 2, so it is cleared and the columns of the table are matched
    // instead.
    if (!key.isEmpty() && names.size() == key.size()) return;
    names.clear();
    values.clear();
    for (int i : t.columns) {
        if (d.columns[size_t(i)].adoType == AdoType::LongVarBinary) continue;
        names << d.columns[size_t(i)].baseColumn;
        values.push_back(row[size_t(i)]);
    }
}

}  // namespace

// Sends the pending edit and then makes it the current row; without an edit it does nothing. The
// stored rows, position and edit state change only after the driver has returned, so when it
// throws the edit is still pending with its values and flags.
void Recordset::update() {
    d->requireOpen();
    if (d->edit == RecordsetImpl::Edit::None) return;
    const Target &t = baseTable(*d);
    std::vector<QVariant> values;
    // An upper bound: a flagged column of another table is counted here but skipped below.
    values.reserve(size_t(std::count(d->changed.begin(), d->changed.end(), 1)));
    for (int i : t.columns) {
        if (!d->changed[size_t(i)]) continue;
        // The row keeps values as a fresh read would give them.
        QVariant &value = d->buffer[size_t(i)];
        // Converted in place in the buffer, so the value sent and the one the row keeps are the
        // same.
        WaitingRows::makeAsRead(value, d->columns[size_t(i)].adoType);
        values.push_back(value);
    }
    // The names depend only on the flags, so a write with the same flags as the last one reuses
    // the list.
    if (d->changed != d->lastChanged) {
        d->lastNames.clear();
        d->lastNames.reserve(qsizetype(values.size()));
        for (int i : t.columns)
            if (d->changed[size_t(i)]) d->lastNames << d->columns[size_t(i)].baseColumn;
        d->lastChanged = d->changed;
    }
    QStringList names = d->lastNames;
    Driver &driver = d->connection->driver();
    if (d->edit == RecordsetImpl::Edit::Adding && d->lock == LockType::BatchOptimistic) {
        // Nothing reaches the engine here. The row already counts in the recordset and becomes the
        // current one, but no generated id is filled in.
        d->waiting.push_back({std::move(names), std::move(values)});
        // The edit buffer is made again by the next edit: the row takes it as it is.
        d->rows.push_back(std::move(d->buffer));
        d->position = long(d->rows.size()) - 1;
    } else if (d->edit == RecordsetImpl::Edit::Adding) {
        const QVariant id = driver.insertRow(t.table, names, values);
        // A null id means there is none to store. Otherwise it must go into the buffer before the
        // buffer is moved into the rows, or the new row would keep its old value there.
        if (!id.isNull())
            for (int i : t.columns)
                if (d->columns[size_t(i)].autoIncrement) d->buffer[size_t(i)] = id;
        d->rows.push_back(std::move(d->buffer));
        d->position = long(d->rows.size()) - 1;
    } else if (!names.isEmpty()) {
        // An edit that changed no column of the base table skips this branch, so no statement is
        // sent and the edit simply ends.
        QStringList whereNames;
        std::vector<QVariant> whereValues;
        locate(*d, t, whereNames, whereValues);
        if (driver.updateRows(t.table, names, values, whereNames, whereValues) == 0)
            throw VbError(kRowNotFound,
                          QStringLiteral("No se encuentra la fila para actualizar. Algunos valores pueden "
                                         "haber cambiado desde la última lectura."));
        // Replaces the row only once the engine has reported a changed row, so a refused update
        // leaves the values as read.
        d->rows.set(size_t(d->position), std::move(d->buffer));
    }
    // An added row is current even when the row before it had just been deleted, so the mark must
    // go.
    d->onDeleted = false;
    d->edit = RecordsetImpl::Edit::None;
}

void Recordset::updateBatch() {
    d->requireOpen();
    // A row still being added joins the waiting ones in batch mode and goes out with them; an edit
    // of an existing row is sent right here.
    if (d->edit != RecordsetImpl::Edit::None) update();
    std::vector<RecordsetImpl::Waiting> waiting;
    // The list is emptied before the first statement, so a later call cannot send a row twice. If
    // a statement throws, the rows after it are no longer waiting either.
    waiting.swap(d->waiting);
    if (waiting.empty()) return;
    const QString &table = baseTable(*d).table;
    Driver &driver = d->connection->driver();
    for (auto first = waiting.begin(); first != waiting.end();) {
        // Rows naming the same columns share a statement, a bounded number of them.
        const QStringList &names = first->names;
        // Only neighbouring rows are grouped, which keeps the order they were added in. Rows
        // naming columns A, A, B, A give three statements of 2, 1 and 1 rows when the limit is at
        // least 2.
        const size_t most = WaitingRows::perStatement(names.size());
        std::vector<std::vector<QVariant>> rows;
        auto last = first;
        // Only the values are moved out: names still refers to the first row's list and is
        // compared with each following row.
        for (; last != waiting.end() && last->names == names && rows.size() < most; ++last)
            rows.push_back(std::move(last->values));
        // The text is built only when someone listens, and reported before the insert runs, so a
        // failing statement is reported too.
        if (d->connection->reportsStatements())
            d->connection->reportStatement(WaitingRows::insertText(table, names, rows.size()));
        driver.insertRows(table, names, rows);
        first = last;
    }
}

void Recordset::deleteCurrent() {
    d->requireOpen();
    if (d->lock == LockType::ReadOnly) RecordsetImpl::refuseWrite();
    // A row being added is not in the table yet, so dropping the edit is all there is to delete.
    if (d->edit == RecordsetImpl::Edit::Adding) {
        cancelUpdate();
        return;
    }
    // A pending edit is given up before the row is looked up, and it stays given up if the delete
    // then fails.
    d->edit = RecordsetImpl::Edit::None;
    d->requireCurrent();
    const Target &t = baseTable(*d);
    QStringList whereNames;
    std::vector<QVariant> whereValues;
    locate(*d, t, whereNames, whereValues);
    if (d->connection->driver().deleteRows(t.table, whereNames, whereValues) == 0)
        throw VbError(kRowNotFound,
                      QStringLiteral("No se encuentra la fila para eliminar. Algunos valores pueden "
                                     "haber cambiado desde la última lectura."));
    // The next row slides into this position: after deleting row 2, the former row 3 stands at 2.
    // onDeleted keeps it from being taken for the current row until the next move.
    d->rows.erase(size_t(d->position));
    d->onDeleted = true;
}

}  // namespace platform::db
