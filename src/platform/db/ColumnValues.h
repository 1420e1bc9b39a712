#pragma once

#include <QString>
#include <QVariant>

// How the program reads and stores a value for a column of an ADO type, on every engine.
namespace platform::db::ColumnValues {

// A stored value as the system reads it for a column of that ADO type: dates as QDateTime,
// BIT as bool, LONG as int, CURRENCY as a double of four decimals.
QVariant readValue(const QVariant &stored, int adoType);
// A value bound for writing into a column of that ADO type.
QVariant storedValue(const QVariant &value, int adoType);

}  // namespace platform::db::ColumnValues
