#pragma once

#include "platform/db/RowStore.h"
#include "platform/db/jet/JetColumnTypes.h"

namespace platform::db {

// Whether texts that all read as stored dates make a date column. A stored read sees every value
// and may say so; a forward read sees only its first rows and keeps text as text.
enum class TextDates : bool { StayText, MayBeDates };

// The ADO type of a column that is an expression (no declared type), from the values of its
// first `rows` rows in `store`.
JetColumnTypes::AdoColumnType expressionColumnType(const RowStore &store, size_t column, size_t rows,
                                                   TextDates dates);

}  // namespace platform::db
