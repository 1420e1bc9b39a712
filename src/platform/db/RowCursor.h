#pragma once

#include "platform/db/Driver.h"

#include <QVariant>
#include <memory>
#include <span>
#include <vector>

namespace platform::db {

// The rows of a query as an engine hands them over, forward only: what has been read is let go,
// so a result of any size costs the memory of a few rows. The statement stays open on its
// connection until the last row has been read or the cursor is let go; the connection must outlive
// it, and nothing else may run on it meanwhile.
class RowCursor {
public:
    virtual ~RowCursor() = default;
    // The result's columns, as a stored read describes them; an expression's type is that of its
    // first value, or text when there is none.
    virtual const std::vector<ColumnInfo> &columns() const = 0;
    // Moves to the next row (to the first at the first call); false past the last. A failure on the
    // way throws VbError with the engine's cause in Spanish, and the cursor then reads no further.
    virtual bool next() = 0;
    // A column of the current row, typed as a stored read types it. An expression's value is
    // typed by itself: a whole number as Integer (BigInt beyond 32 bits), a real as Double, a text
    // as text (never a date, which a stored read makes of an expression only when every value of
    // the column reads as one).
    virtual QVariant value(int column) const = 0;
    // The current row's values where the cursor holds them as value() gives them, to be read in
    // place until the next row; empty where it makes them as they are asked for.
    virtual std::span<const QVariant> heldRow() const { return {}; }
};

// A result read whole, handed over as a cursor: for an engine or a statement that reads no other way.
std::unique_ptr<RowCursor> storedCursor(StoredResult result);

}  // namespace platform::db
