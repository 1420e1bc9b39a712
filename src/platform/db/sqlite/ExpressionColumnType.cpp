/*
 * Infers an ADO type and size for a column without a declared type by scanning its stored values
 * once. The scan gathers which kinds occur, the longest text and whether an integer needs 64 bits;
 * the widest kind then wins, text over real over integer.
 */
#include "platform/db/sqlite/ExpressionColumnType.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/ValueRules.h"

#include <algorithm>
#include <climits>

namespace platform::db {

JetColumnTypes::AdoColumnType expressionColumnType(const RowStore &store, size_t column, size_t rows,
                                                   TextDates dates) {
    bool anyInteger = false, anyReal = false, anyText = false, allDates = dates == TextDates::MayBeDates;
    bool wide = false;
    qsizetype longest = 0;
    for (size_t row = 0; row < std::min(rows, store.size()); ++row) {
        const QVariant v = store.raw(row, column);
        if (v.isNull()) continue;
        switch (v.userType()) {
            case QMetaType::LongLong:
                anyInteger = true;
                // 2147483647 still fits Integer; a single 2147483648 makes the whole column
                // BigInt.
                if (v.toLongLong() > INT_MAX || v.toLongLong() < INT_MIN) wide = true;
                break;
            case QMetaType::Double:
                anyReal = true;
                break;
            case QMetaType::QString: {
                anyText = true;
                const QString s = v.toString();
                longest = std::max(longest, s.size());
                // One text that is no date settles it, and later texts are not parsed for dates
                // again.
                if (allDates && !ValueRules::fromStoredDate(s)) allDates = false;
                break;
            }
            default:
                // Any other kind of value decides for the whole column, whatever was seen before
                // it.
                return {AdoType::LongVarBinary, 1073741823};
        }
    }
    if (anyText) {
        if (allDates && !anyInteger && !anyReal) return {AdoType::Date, 8};
        // Exactly 255 UTF-16 units still fit VarWChar; 256 make it a long text.
        return longest > 255 ? JetColumnTypes::AdoColumnType{AdoType::LongVarWChar, 536870910}
                             : JetColumnTypes::AdoColumnType{AdoType::VarWChar, 255};
    }
    if (anyReal) return {AdoType::Double, 8};
    if (anyInteger)
        return wide ? JetColumnTypes::AdoColumnType{AdoType::BigInt, 8}
                    : JetColumnTypes::AdoColumnType{AdoType::Integer, 4};
    // No rows, or nothing but Nulls.
    return {AdoType::VarWChar, 255};
}

}  // namespace platform::db
