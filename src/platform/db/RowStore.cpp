/*
 * Holds rows in two forms behind one index: cells as an engine delivered them, and rows of
 * finished values. Filling sets the column types, appends one cell per column and ends each row; a
 * cell is found by row times column count plus column, so a missing or extra cell would shift all
 * later ones. Reading follows the index entry and converts a cell to its column's type at that
 * moment. Writing never alters cells: it stores a row of values and points the index entry at it.
 */
#include "platform/db/RowStore.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/ColumnValues.h"
#include "platform/db/ValueRules.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform::db {

namespace {
// Whole amounts below this, times 10^4, are exact doubles.
constexpr qint64 kWholeAmountsExact = qint64(1) << 39;
}  // namespace

RowStore::RowStore(Rows &&rows) {
    if (rows.empty()) return;
    m_values.reserve(rows.size());
    m_index.reserve(rows.size());
    for (std::vector<QVariant> &row : rows) {
        m_values.push_back(std::move(row));
        // Taken after the push, so the first value row gets -1 and the second -2; zero stays free
        // for the first cell row.
        m_index.push_back(-std::int32_t(m_values.size()));
    }
}

void RowStore::setColumnTypes(std::vector<int> adoTypes) {
    m_types = std::move(adoTypes);
}

void RowStore::openBlock() {
    // The number of blocks so far is the number of the new one, so sizes here and places in
    // placeOf() come from the same rule. The cells start uninitialised and are written by append()
    // before they count.
    m_blockSize = blockSize(m_cells.size());
    m_cells.push_back(std::make_unique_for_overwrite<Cell[]>(m_blockSize));
    m_blockLeft = m_blockSize;
}

void RowStore::appendNull() {
    Cell c;
    // The size is left unset for nulls and numbers, so bytesOf() may be used only on Text and Blob
    // cells.
    c.integer = 0;
    c.kind = Kind::Null;
    append(c);
}

void RowStore::appendInteger(qint64 v) {
    Cell c;
    c.integer = v;
    c.kind = Kind::Integer;
    append(c);
}

void RowStore::appendReal(double v) {
    Cell c;
    c.real = v;
    c.kind = Kind::Real;
    append(c);
}

// Copies the bytes into the store's own block, so the caller's buffer need not outlive the call.
void RowStore::appendBytes(Kind kind, QByteArrayView bytes) {
    const size_t size = size_t(bytes.size());
    Cell c;
    c.size = std::uint32_t(size);
    c.kind = kind;
    // Must return before the block code: with no block open yet, zero bytes would not open one and
    // m_bytes.back() would have nothing to refer to.
    if (size == 0) {
        c.bytes = "";  // empty, not null, as SQLite gives it
        append(c);
        return;
    }
    // What is left of the old block stays unused. After 500 bytes in the first block of 512, a
    // text of 20 does not fit in the remaining 12 and opens a block of 1024. After an oversized
    // block the next returns to at most 64 KiB.
    if (size > m_bytesFree) {
        // A text longer than a block gets a block of its own.
        const size_t next =
            m_bytesBlockSize == 0 ? kFirstByteBlock : std::min(2 * m_bytesBlockSize, kByteBlock);
        const size_t block = std::max(size, next);
        m_bytes.push_back(std::make_unique_for_overwrite<char[]>(block));
        m_bytesFree = block;
        m_bytesBlockSize = block;
    }
    char *at = m_bytes.back().get() + (m_bytesBlockSize - m_bytesFree);
    std::memcpy(at, bytes.data(), size);
    m_bytesFree -= size;
    c.bytes = at;
    append(c);
}

void RowStore::appendText(QByteArrayView utf8) {
    appendBytes(Kind::Text, utf8);
}

void RowStore::appendBlob(QByteArrayView bytes) {
    appendBytes(Kind::Blob, bytes);
}

void RowStore::endRow() {
    // Numbers cell rows alone, not index entries, so rows held as values do not disturb where
    // cells are found.
    m_index.push_back(std::int32_t(m_cellRows++));
}

QVariant RowStore::raw(size_t row, size_t column) const {
    // Goes straight to the cells without the index, so row is the number in filling order. After
    // an erase it no longer matches the row value() takes.
    const Cell &c = cell(row, column);
    switch (c.kind) {
        case Kind::Integer:
            return QVariant(qlonglong(c.integer));
        case Kind::Real:
            return QVariant(c.real);
        case Kind::Text:
            return QVariant(QString::fromUtf8(bytesOf(c)));
        case Kind::Blob:
            return QVariant(bytesOf(c).toByteArray());
        case Kind::Null:
            break;
    }
    return QVariant();
}

// The value ColumnValues::readValue gives the raw cell, by the short way for the common cases.
QVariant RowStore::cellValue(const Cell &c, size_t column) const {
    const int adoType = m_types[column];
    switch (c.kind) {
        case Kind::Null:
            return QVariant();
        case Kind::Text:
            if (adoType == AdoType::VarWChar || adoType == AdoType::LongVarWChar)
                return QVariant(QString::fromUtf8(bytesOf(c)));
            if (adoType == AdoType::Date) return dateValue(c, column);
            return ColumnValues::readValue(QVariant(QString::fromUtf8(bytesOf(c))), adoType);
        case Kind::Integer:
            switch (adoType) {
                case AdoType::Integer:
                case AdoType::SmallInt:
                case AdoType::UnsignedTinyInt:
                    // A whole number beyond 32 bits keeps its 64-bit type, so values of one column
                    // can differ in type.
                    if (c.integer >= INT_MIN && c.integer <= INT_MAX) return QVariant(int(c.integer));
                    return QVariant(qlonglong(c.integer));
                case AdoType::BigInt:
                    return QVariant(qlonglong(c.integer));
                case AdoType::Boolean:
                    return QVariant(c.integer != 0);
                // Whole amounts are kept as integers: most money cells come this way, and one
                // whose ten-thousandths a double holds exactly is its own rounding.
                case AdoType::Currency:
                    // The limit of 2^39 times 10,000 is about 5.5e15, below the 2^53 (about
                    // 9.0e15) up to which a double holds every whole number.
                    if (c.integer > -kWholeAmountsExact && c.integer < kWholeAmountsExact)
                        return QVariant(double(c.integer));
                    return QVariant(ValueRules::roundCurrency(double(c.integer)));
                case AdoType::Double:
                case AdoType::Single:
                case AdoType::Numeric:
                    return QVariant(double(c.integer));
                default:
                    return ColumnValues::readValue(QVariant(qlonglong(c.integer)), adoType);
            }
        case Kind::Real:
            switch (adoType) {
                case AdoType::Currency:
                    return QVariant(ValueRules::roundCurrency(c.real));
                case AdoType::Double:
                case AdoType::Single:
                case AdoType::Numeric:
                    return QVariant(c.real);
                default:
                    return ColumnValues::readValue(QVariant(c.real), adoType);
            }
        case Kind::Blob:
            return ColumnValues::readValue(QVariant(bytesOf(c).toByteArray()), adoType);
    }
    return QVariant();
}

QVariant RowStore::dateValue(const Cell &c, size_t column) const {
    if (m_lastDates.size() != m_types.size()) m_lastDates.resize(m_types.size());
    LastDate &last = m_lastDates[column];
    // A fresh entry has an empty text that would equal an empty cell, so the null check must come
    // first. Texts are compared byte by byte: another spelling of the same date is converted anew.
    if (!last.value.isNull() && bytesOf(c) == QByteArrayView(last.text)) return last.value;
    const auto moment = ValueRules::fromStoredDate(bytesOf(c));
    // A text that is no stored date takes the general way and leaves the remembered date in place.
    if (!moment) return ColumnValues::readValue(QVariant(QString::fromUtf8(bytesOf(c))), AdoType::Date);
    last.text = bytesOf(c).toByteArray();
    last.value = QVariant(*moment);
    return last.value;
}

QVariant RowStore::value(size_t row, size_t column) const {
    const std::int32_t at = m_index[row];
    // Turns the entry back into a place: -1 is value row 0 and -3 is value row 2.
    if (at < 0) return m_values[size_t(-1 - at)][column];
    return cellValue(cell(size_t(at), column), column);
}

std::vector<QVariant> RowStore::row(size_t row) const {
    const std::int32_t at = m_index[row];
    if (at < 0) return m_values[size_t(-1 - at)];
    std::vector<QVariant> values;
    values.reserve(m_types.size());
    for (size_t i = 0; i < m_types.size(); ++i) values.push_back(value(row, i));
    return values;
}

void RowStore::set(size_t row, std::vector<QVariant> values) {
    const std::int32_t at = m_index[row];
    if (at < 0) {
        m_values[size_t(-1 - at)] = std::move(values);
        return;
    }
    // The first write to a cell row moves it over to values: with 2 value rows already held, the
    // entry becomes -3. Its old cells stay in their blocks, unread.
    m_values.push_back(std::move(values));
    m_index[row] = -std::int32_t(m_values.size());
}

void RowStore::push_back(std::vector<QVariant> values) {
    m_values.push_back(std::move(values));
    m_index.push_back(-std::int32_t(m_values.size()));
}

void RowStore::erase(size_t row) {
    // Only the index entry goes. Cells and values keep their places, so the entries of the other
    // rows stay valid, and the memory is held until the store is cleared or destroyed.
    m_index.erase(m_index.begin() + std::ptrdiff_t(row));
}

// Drops the column types along with the rows, so they must be set again before cells are filled
// in.
void RowStore::clear() {
    *this = RowStore();
}

Rows RowStore::toRows() const {
    Rows rows;
    for (size_t i = 0; i < size(); ++i) rows.push_back(row(i));
    return rows;
}

}  // namespace platform::db
