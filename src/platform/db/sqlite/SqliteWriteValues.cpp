#include "platform/db/sqlite/SqliteWriteValues.h"

#include "platform/db/AdoTypes.h"
#include "platform/db/ColumnValues.h"
#include "platform/db/ValueRules.h"
#include "platform/db/sqlite/SqliteKeptForms.h"
#include "platform/runtime/NullValue.h"
#include "platform/runtime/VariantType.h"

namespace platform::db {

void SqliteWriteValues::add(const QVariant &value, int adoType, char rule) {
    const int kind = typeIdOf(value);
    const bool plainColumn =
        adoType != AdoType::Currency && adoType != AdoType::Boolean && adoType != AdoType::Date;
    // Null, and numbers and texts in a column that keeps them as they are: stored as they come,
    // and no rule looks at them.
    if (isNullValue(value) ||
        (plainColumn &&
         (kind == QMetaType::Int || kind == QMetaType::LongLong || kind == QMetaType::QString)) ||
        (kind == QMetaType::Double && adoType == AdoType::Double)) {
        m_values.push_back(&value);
        return;
    }
    // An amount already to four decimals, which its rule leaves as it is too.
    if (kind == QMetaType::Double && adoType == AdoType::Currency) {
        const double amount = *static_cast<const double *>(value.constData());
        const double rounded = ValueRules::roundCurrency(amount);
        if (rounded == amount) {
            m_values.push_back(&value);
            return;
        }
        const QVariant &stored = made(rounded);
        if (rule && !platform::db::keptAsBound(stored, rule)) m_kept = false;
        return;
    }
    const QVariant &stored = made(ColumnValues::storedValue(value, adoType));
    if (rule && !platform::db::keptAsBound(stored, rule)) m_kept = false;
}

const QVariant &SqliteWriteValues::made(QVariant value) {
    m_made.push_back(std::move(value));
    m_values.push_back(&m_made.back());
    return m_made.back();
}

}  // namespace platform::db
