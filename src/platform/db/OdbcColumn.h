#pragma once

#include "platform/db/Driver.h"

#include <sql.h>
#include <QVariant>

namespace platform::db::odbc {

// How a result column is read back into a QVariant.
enum class ValueKind { Integer, Real, Decimal, Date, Time, Timestamp, Text, Binary, Bit };

struct ResultColumn {
    ColumnInfo info;
    ValueKind kind = ValueKind::Text;
    int scale = 0;
};

ResultColumn describeColumn(SQLHSTMT statement, SQLUSMALLINT number);
// Reads the column's value of the current row (columns must be read in ascending order).
QVariant readValue(SQLHSTMT statement, SQLUSMALLINT number, const ResultColumn &column);

}  // namespace platform::db::odbc
