/*
 * Keeps a statement's whole result in memory and walks a cursor over it. open() and requery() run
 * the statement through the connection's driver and hand the result to load(), which resets the
 * cursor and the edit state; later moves, searches and field lookups work on those stored rows.
 * The position counts from 0, with -1 before the first row and the row count past the last, while
 * a separate flag marks that the current row was deleted. Moves, find() and addNew() save a
 * pending edit through update() before they go on.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/FailedStatement.h"
#include "platform/db/FindCriterion.h"
#include "platform/db/RecordsetImpl.h"
#include "platform/runtime/ErrorState.h"

namespace platform::db {

namespace {

[[noreturn]] void noCurrentRecord() {
    throw VbError(ErrorCode::NoCurrentRecord, QString::fromUtf8(ErrorCode::NoCurrentRecordText));
}

}  // namespace

void RecordsetImpl::refuseClosed() {
    throw VbError(ErrorCode::ObjectClosed, QString::fromUtf8(ErrorCode::ObjectClosedText));
}

void RecordsetImpl::refuseNoCurrent() {
    noCurrentRecord();
}

void RecordsetImpl::refuseWrite() {
    throw VbError(3251, QStringLiteral("El proveedor actual no admite la operación solicitada."));
}

// The position must be on a row: as a size_t, -1 would become a huge index. The row is copied, so
// cancelling the edit has nothing to undo in the stored rows.
void RecordsetImpl::startEdit() {
    buffer = rows.row(size_t(position));
    changed.assign(columns.size(), 0);
    edit = Edit::Editing;
}

QHash<QString, int> columnNames(const std::vector<ColumnInfo> &columns) {
    QHash<QString, int> names;
    // Exact and lower-case spellings; the first of two equal names wins, as in ADO.
    for (size_t i = columns.size(); i-- > 0;) {
        // Walking from the back lets an earlier column overwrite a later one: with "Id" and "ID",
        // "id" ends at 0, while each exact spelling still finds its own column.
        names.insert(columns[i].name, int(i));
        names.insert(columns[i].name.toLower(), int(i));
    }
    return names;
}

void RecordsetImpl::load(StoredResult result) {
    columns = std::move(result.columns);
    base.reset();
    lastChanged.clear();
    rows = std::move(result.rows);
    // A field is its column's place: a requery keeps the fields callers may still hold.
    if (fields.size() != columns.size()) {
        fields.clear();
        fields.reserve(columns.size());
        for (size_t i = 0; i < columns.size(); ++i) fields.emplace_back(this, int(i));
    }
    // The names are built from the member, since result.columns has already been moved from.
    byName = result.names.isEmpty() ? columnNames(columns) : std::move(result.names);
    position = rows.empty() ? -1 : 0;
    onDeleted = false;
    edit = Edit::None;
    open = true;
}

Recordset::Recordset() : d(std::make_unique<RecordsetImpl>()) {}
Recordset::~Recordset() = default;

void Recordset::open(const QString &sql, Connection &connection, CursorType cursor, LockType lock) {
    if (d->open)
        throw VbError(3705, QStringLiteral("La operación no está permitida si el objeto está abierto."));
    Driver &engine = connection.driver();
    connection.reportStatement(sql);
    // The statement runs before any member changes, so a failure leaves the recordset closed with
    // its former source.
    StoredResult result = FailedStatement::noting(sql, [&] { return engine.queryStored(sql); });
    d->connection = &connection;
    d->source = sql;
    d->cursor = cursor;
    d->lock = lock;
    d->load(std::move(result));
}

void Recordset::close() {
    d->requireOpen();
    d->open = false;
    d->rows.clear();
    d->waiting.clear();
    // A pending edit is dropped here, not saved. The fields stay, and a later load() with as many
    // columns uses them again.
    d->edit = RecordsetImpl::Edit::None;
}

void Recordset::requery() {
    d->requireOpen();
    Driver &engine = d->connection->driver();
    d->connection->reportStatement(d->source);
    d->waiting.clear();
    // load() also ends a pending edit without saving it and puts the cursor back on the first row.
    d->load(engine.queryStored(d->source));
}

bool Recordset::isOpen() const {
    return d->open;
}
int Recordset::state() const {
    return d->open ? AdoState::Open : AdoState::Closed;
}

bool Recordset::BOF() const {
    d->requireOpen();
    // On a deleted row neither end is reported, even if it was the only one, until a move clears
    // the flag.
    if (d->onDeleted) return false;
    return d->rows.empty() || d->position < 0;
}

bool Recordset::EOF_() const {
    d->requireOpen();
    if (d->edit == RecordsetImpl::Edit::Adding || d->onDeleted) return false;
    return d->rows.empty() || d->position >= long(d->rows.size());
}

// ADO saves a pending edit when the cursor moves.
void Recordset::moveFirst() {
    d->requireOpen();
    // Saving comes before the empty check, which then judges the rows as update() leaves them.
    if (d->edit != RecordsetImpl::Edit::None) update();
    if (d->rows.empty()) noCurrentRecord();
    d->position = 0;
    d->onDeleted = false;
}

void Recordset::moveLast() {
    d->requireOpen();
    if (d->edit != RecordsetImpl::Edit::None) update();
    if (d->rows.empty()) noCurrentRecord();
    d->position = long(d->rows.size()) - 1;
    d->onDeleted = false;
}

void Recordset::moveNext() {
    d->requireOpen();
    if (d->edit != RecordsetImpl::Edit::None) update();
    if (EOF_()) noCurrentRecord();
    // After a delete the following row already sits at the position.
    if (!d->onDeleted) ++d->position;
    // Deleting the last of three rows leaves position 2 with two rows: the position stays, and
    // clearing the flag makes EOF_() true.
    d->onDeleted = false;
}

void Recordset::movePrevious() {
    d->requireOpen();
    if (d->edit != RecordsetImpl::Edit::None) update();
    if (BOF()) noCurrentRecord();
    // This holds after a delete too, as the row before the deleted one is still one place down.
    // From past the end it lands on the last row.
    --d->position;
    d->onDeleted = false;
}

long Recordset::recordCount() const {
    d->requireOpen();
    return d->cursor == CursorType::ForwardOnly ? -1 : long(d->rows.size());
}

long Recordset::absolutePosition() const {
    d->requireOpen();
    return d->hasCurrent() ? d->position + 1 : -1;
}

void Recordset::setAbsolutePosition(long position) {
    d->requireOpen();
    // The range is checked before the pending edit is saved, so a bad position throws with the
    // edit still open.
    if (position < 1 || position > long(d->rows.size()))
        throw VbError(
            3001,
            QStringLiteral("Los argumentos son de tipo incorrecto, están fuera del intervalo aceptable o "
                           "están en conflicto con los demás."));
    if (d->edit != RecordsetImpl::Edit::None) update();
    d->position = position - 1;
    d->onDeleted = false;
}

QVariant Recordset::valueAt(long row, int column) const {
    d->requireOpen();
    if (row < 0 || row >= long(d->rows.size()) || column < 0 || column >= int(d->fields.size())) return {};
    // Reads the stored row, not the edit buffer, and leaves the cursor where it is.
    return d->rows.value(size_t(row), size_t(column));
}

int Recordset::fieldCount() const {
    d->requireOpen();
    return int(d->fields.size());
}

Field &Recordset::field(int index) {
    d->requireOpen();
    if (index < 0 || index >= int(d->fields.size()))
        throw VbError(ErrorCode::ItemNotFound, QString::fromUtf8(ErrorCode::ItemNotFoundText));
    return d->fields[size_t(index)];
}

Field *Recordset::fieldAt(int index) {
    if (!d->open || index < 0 || size_t(index) >= d->fields.size()) return nullptr;
    return &d->fields[size_t(index)];
}

Field &Recordset::field(const QString &name) {
    d->requireOpen();
    auto it = d->byName.constFind(name);  // the spelling of the query, most often
    if (it == d->byName.constEnd()) it = d->byName.constFind(name.toLower());
    // No field has index -1, so this call throws the item-not-found error.
    if (it == d->byName.constEnd()) return field(-1);
    return d->fields[size_t(*it)];
}

bool Recordset::hasField(const QString &name) const {
    return d->open && d->byName.contains(name.toLower());
}

// The search starts at the current row itself, so finding the next match takes a skip of 1:
// forward from position 4 it starts at 5. Without a match the cursor ends past the last row going
// forward, or before the first going backward.
void Recordset::find(const QString &criteria, long skip, SearchDirection direction) {
    d->requireOpen();
    const FindCriterion criterion(criteria);
    // An unknown column throws here, before the pending edit is saved or the cursor moves.
    const int column = field(criterion.column()).index();
    if (d->edit != RecordsetImpl::Edit::None) update();
    const long step = direction == SearchDirection::Forward ? 1 : -1;
    const long count = long(d->rows.size());
    long i = std::clamp(d->position, -1L, count);
    // A deleted row leaves its follower at the position; forward from BOF starts at the first row.
    if (d->onDeleted && step < 0) --i;
    if (i < 0 && step > 0) i = 0;
    i += skip * step;
    d->onDeleted = false;
    for (; i >= 0 && i < count; i += step)
        if (criterion.matches(d->rows.value(size_t(i), size_t(column)))) {
            d->position = i;
            return;
        }
    d->position = step > 0 ? count : -1;
}

void Recordset::addNew() {
    d->requireOpen();
    if (d->lock == LockType::ReadOnly) RecordsetImpl::refuseWrite();
    if (d->edit != RecordsetImpl::Edit::None) update();
    // The cursor stays put while the new row is filled in the buffer; cancelUpdate() returns to
    // this position.
    d->positionBeforeAdd = d->position;
    d->buffer.assign(d->columns.size(), QVariant());
    d->changed.assign(d->columns.size(), 0);
    d->edit = RecordsetImpl::Edit::Adding;
}

bool Recordset::editing() const {
    return d->edit != RecordsetImpl::Edit::None;
}

void Recordset::cancelUpdate() {
    d->requireOpen();
    if (d->edit == RecordsetImpl::Edit::Adding) d->position = d->positionBeforeAdd;
    // The buffer and change flags may keep old values, since startEdit() and addNew() both refill
    // them.
    d->edit = RecordsetImpl::Edit::None;
}

Connection *Recordset::activeConnection() const {
    return d->connection;
}
const QString &Recordset::source() const {
    return d->source;
}

}  // namespace platform::db
