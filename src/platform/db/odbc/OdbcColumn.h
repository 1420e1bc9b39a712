#pragma once

#include "platform/db/Driver.h"

#include <sql.h>
#include <QVariant>

namespace platform::db::odbc {

// How texts pass between the program and the driver: as UTF-16 units the driver converts to and
// from the connection's character set, or as the UTF-8 bytes a connection that speaks UTF-8 both
// ways takes and gives as they are (probeTextForm() tells).
enum class TextForm { Wide, Utf8 };

// How a result column is read back into a QVariant.
enum class ValueKind { Integer, Real, Decimal, Date, Time, Timestamp, Text, Utf8Text, Binary, Bit };

struct ResultColumn {
    ColumnInfo info;
    ValueKind kind = ValueKind::Text;
    int scale = 0;
};

ResultColumn describeColumn(SQLHSTMT statement, SQLUSMALLINT number, TextForm text = TextForm::Wide);
// Reads the column's value of the current row (columns must be read in ascending order).
QVariant readValue(SQLHSTMT statement, SQLUSMALLINT number, const ResultColumn &column);

// Texts and bytes up to this many characters are read into buffers bound to their columns; longer
// ones come piece by piece.
inline constexpr long kLongestBoundValue = 1024;

// The C type a bound buffer of the column holds, and the bytes it needs for any value of the
// column whole; 0 when the column is read piece by piece.
SQLSMALLINT boundType(const ResultColumn &column);
SQLLEN boundSize(const ResultColumn &column);
// The value of a bound buffer: `indicator` is its length in bytes or SQL_NULL_DATA. Reads the same
// as readValue().
QVariant boundValue(const ResultColumn &column, const char *data, SQLLEN indicator);
// Whether a bound buffer of the column holds only the start of the value.
bool isCut(const ResultColumn &column, SQLLEN indicator);
// What boundValue() reads, for a caller that settled the column's form once for many rows: whether
// its values have a fixed size, and the most bytes of a value its bound buffer holds whole.
bool isFixed(const ResultColumn &column);
SQLLEN boundRoom(const ResultColumn &column);
// boundValue() of a value that is not Null: of a fixed size, or of that many bytes.
QVariant fixedValue(const ResultColumn &column, const char *data);
QVariant variableValue(const ResultColumn &column, QByteArrayView bytes);

}  // namespace platform::db::odbc
