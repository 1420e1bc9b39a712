#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// How the program reads and stores a value for a column of an ADO type, on every engine; and, for
// the SQLite stand-in, how the column types of the Jet files are declared and read back.
namespace platform::db::ColumnValues {

// The SQLite declaration of a Jet type ("TEXT", sizes as "50"), or nothing for a name that is
// not a Jet type. COUNTER is declared by the caller (it carries the key).
std::optional<QString> sqliteDeclaration(const QString &jetType, const QStringList &sizes);

struct AdoColumnType {
    int adoType;
    long definedSize;
};
// The ADO type and size of a declared column type; nothing for an undeclared (expression) one.
std::optional<AdoColumnType> fromDeclaration(const QString &declaredType);

// A stored value as the system reads it for a column of that ADO type: dates as QDateTime,
// BIT as bool, LONG as int, CURRENCY as a double of four decimals.
QVariant readValue(const QVariant &stored, int adoType);
// A value bound for writing into a column of that ADO type.
QVariant storedValue(const QVariant &value, int adoType);

}  // namespace platform::db::ColumnValues
