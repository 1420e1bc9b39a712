/*
 * Converts cell values between what a database hands over and what the program holds, guided by
 * the ADO type of the column. Neither function keeps state, and both settle nulls first. Reading
 * switches on the column type; writing lets plain numbers and text through early, then converts by
 * the value's own type, and only then by the column's. A boolean is written as -1 or 0 and read
 * back as true for any nonzero number.
 */
#include "platform/db/ColumnValues.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/ValueRules.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/NullValue.h"

namespace platform::db::ColumnValues {

QVariant readValue(const QVariant &stored, int adoType) {
    if (isNullValue(stored)) return stored;
    switch (adoType) {
        case AdoType::Integer:
        case AdoType::SmallInt:
        case AdoType::UnsignedTinyInt: {
            const qlonglong v = stored.toLongLong();
            // A number beyond int keeps its 64 bits instead of being cut: 3000000000 exceeds
            // INT_MAX (2147483647) and comes back as qlonglong, so callers can meet either type.
            if (v >= INT_MIN && v <= INT_MAX) return QVariant(int(v));
            return QVariant(v);
        }
        case AdoType::BigInt:
            return QVariant(stored.toLongLong());
        case AdoType::Currency:
            return QVariant(ValueRules::roundCurrency(stored.toDouble()));
        case AdoType::Double:
        case AdoType::Single:
        case AdoType::Numeric:
            return QVariant(stored.toDouble());
        case AdoType::Boolean:
            return QVariant(stored.toLongLong() != 0);
        case AdoType::Date: {
            // Only text is parsed, the stored form before the day-first one; text that neither
            // accepts goes back as it came.
            if (stored.userType() == QMetaType::QString) {
                if (auto moment = ValueRules::fromStoredDate(stored.toString())) return QVariant(*moment);
                if (auto moment = ValueRules::parseDayFirst(stored.toString())) return QVariant(*moment);
            }
            return stored;
        }
        case AdoType::VarWChar:
        case AdoType::LongVarWChar:
            if (stored.userType() == QMetaType::QByteArray)
                return QVariant(QString::fromUtf8(stored.toByteArray()));
            return QVariant(stored.toString());
        default:
            return stored;
    }
}

QVariant storedValue(const QVariant &value, int adoType) {
    // Asked of every value a row writes: its nullness and type are read once.
    if (isNullValue(value)) return QVariant();
    // A number or a text in a column that keeps it as it is: most of what a row writes.
    const int kind = value.typeId();
    // Currency, Boolean and Date are left out because they convert further down: an int 5 for a
    // Boolean column must reach the last switch to become -1.
    if ((kind == QMetaType::Int || kind == QMetaType::LongLong || kind == QMetaType::QString) &&
        adoType != AdoType::Currency && adoType != AdoType::Boolean && adoType != AdoType::Date)
        return value;
    if (kind == QMetaType::Double && (adoType == AdoType::Currency || adoType == AdoType::Double)) {
        // The cast reads the variant's own storage, which is valid only because kind was just
        // found to be Double.
        const double number = *static_cast<const double *>(value.constData());
        return adoType == AdoType::Currency ? QVariant(ValueRules::roundCurrency(number)) : value;
    }
    // These types convert whatever the column is: true bound for an Integer column also becomes
    // -1.
    switch (kind) {
        case QMetaType::QDateTime:
            return ValueRules::storedDate(*static_cast<const QDateTime *>(value.constData()));
        case QMetaType::QDate:
            return ValueRules::storedDate(*static_cast<const QDate *>(value.constData()));
        case QMetaType::Bool:
            return value.toBool() ? -1 : 0;
        default:
            break;
    }
    switch (adoType) {
        case AdoType::Currency:
            // An amount the program holds, spared the look-up of its conversion.
            if (value.metaType() == QMetaType::fromType<platform::Currency>())
                return ValueRules::roundCurrency(
                    static_cast<const platform::Currency *>(value.constData())->toDouble());
            // Text that does not parse as a number is passed on unchanged, not turned into 0.
            if (kind == QMetaType::QString) {
                if (auto v = ValueRules::parseLocalNumber(value.toString()))
                    return ValueRules::roundCurrency(*v);
                return value;
            }
            return ValueRules::roundCurrency(value.toDouble());
        case AdoType::Boolean:
            if (value.canConvert<qlonglong>()) return value.toLongLong() != 0 ? -1 : 0;
            return value;
        case AdoType::Date:
            if (kind == QMetaType::QString) {
                if (auto moment = ValueRules::parseDayFirst(value.toString()))
                    return ValueRules::storedDate(*moment);
            }
            return value;
        default:
            return value;
    }
}

}  // namespace platform::db::ColumnValues
