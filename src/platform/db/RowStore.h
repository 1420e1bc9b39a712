#pragma once

#include <QByteArrayView>
#include <QVariant>
#include <bit>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace platform::db {

// Rows in blocks, not one array: a large result grows and is freed without moving its rows
// or asking the allocator for one huge block each time.
using Rows = std::deque<std::vector<QVariant>>;

// The rows of a recordset. An engine may hand its values over as plain cells (numbers inline,
// texts in one shared byte block) whose value is built only when read: a large result then costs
// a few allocations to read and to free, not one per value. Rows written by the recordset are
// kept as values beside them.
class RowStore {
public:
    RowStore() = default;
    explicit RowStore(Rows &&rows);

    // Filling from an engine: cells row by row, each row ended by endRow(); a column's ADO type
    // decides the value its cells give.
    void setColumnTypes(std::vector<int> adoTypes);
    void setColumnType(size_t column, int adoType) { m_types[column] = adoType; }
    void appendNull();
    void appendInteger(qint64 v);
    void appendReal(double v);
    void appendText(QByteArrayView utf8);
    void appendBlob(QByteArrayView bytes);
    void endRow();
    // A cell as the engine holds it, before its column's type is applied.
    QVariant raw(size_t row, size_t column) const;

    size_t size() const { return m_index.size(); }
    bool empty() const { return m_index.empty(); }
    QVariant value(size_t row, size_t column) const;
    std::vector<QVariant> row(size_t row) const;
    void set(size_t row, std::vector<QVariant> values);
    void push_back(std::vector<QVariant> values);
    void erase(size_t row);
    void clear();
    Rows toRows() const;

private:
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    struct Cell {
        union {
            qint64 integer;
            double real;
            const char *bytes;
        };
        std::uint32_t size;
        Kind kind;
    };
    // Cells and bytes grow in blocks: nothing already read moves, and a result is freed in a few
    // hundred releases whatever its size. Most results are a row or two: the first blocks are
    // small and double up to the full size, so a lookup does not take and free large blocks (from
    // 1 KiB up the allocator first sweeps every small block freed lately).
    static constexpr size_t kFirstCellBlock = 32;
    static constexpr size_t kCellBlock = 4096;
    static constexpr size_t kFirstByteBlock = 512;
    static constexpr size_t kByteBlock = 64 * 1024;
    // Most cells go into the block already open: only a full one costs more.
    void append(const Cell &c) {
        if (m_blockLeft == 0) openBlock();
        m_cells.back()[m_blockSize - m_blockLeft--] = c;
        ++m_cellCount;
    }
    void openBlock();
    void appendBytes(Kind kind, QByteArrayView bytes);
    // Block and place of the cell numbered `at`: blocks of 32, 32, 64, ... 2048 cells, then of 4096.
    struct CellPlace {
        size_t block;
        size_t offset;
    };
    static CellPlace placeOf(size_t at) {
        if (at >= kCellBlock) return {at / kCellBlock + kGraduatedBlocks - 1, at % kCellBlock};
        const size_t block = size_t(std::bit_width(at / kFirstCellBlock));
        return {block, block == 0 ? at : at - (kFirstCellBlock << (block - 1))};
    }
    // The blocks before the first of kCellBlock cells.
    static constexpr size_t kGraduatedBlocks = size_t(std::bit_width(kCellBlock / kFirstCellBlock));
    static size_t blockSize(size_t block) {
        if (block >= kGraduatedBlocks) return kCellBlock;
        return block == 0 ? kFirstCellBlock : kFirstCellBlock << (block - 1);
    }
    const Cell &cell(size_t row, size_t column) const {
        const CellPlace p = placeOf(row * m_types.size() + column);
        return m_cells[p.block][p.offset];
    }
    QVariant cellValue(const Cell &c, size_t column) const;
    static QByteArrayView bytesOf(const Cell &c) { return {c.bytes, qsizetype(c.size)}; }

    // The same date fills whole runs of a column and costs far more to build than to compare:
    // the last one built per column is kept (a recordset is read from one thread).
    struct LastDate {
        QByteArray text;
        QVariant value;
    };
    QVariant dateValue(const Cell &c, size_t column) const;

    std::vector<int> m_types;
    mutable std::vector<LastDate> m_lastDates;
    std::vector<std::unique_ptr<Cell[]>> m_cells;
    size_t m_cellCount = 0;
    size_t m_blockSize = 0;  // of the last cell block
    size_t m_blockLeft = 0;  // cells free in it
    std::vector<std::unique_ptr<char[]>> m_bytes;
    size_t m_bytesFree = 0;  // left in the last block
    size_t m_bytesBlockSize = 0;
    size_t m_cellRows = 0;
    // Rows held as values: an engine's handed over so, and those the recordset wrote. One array, not
    // a std::deque, which takes two blocks even empty and again at each move: growing it moves a
    // row's three pointers, never its values.
    std::vector<std::vector<QVariant>> m_values;
    // Per row: a cell row when >= 0, else the value row -1 - entry.
    std::vector<std::int32_t> m_index;
};

}  // namespace platform::db
