#include "platform/db/odbc/OdbcColumn.h"

#include "platform/db/odbc/OdbcError.h"

#include <sqlext.h>
#include <QDateTime>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace platform::db::odbc {

namespace {

QString fromWide(const SQLWCHAR *text, qsizetype length) {
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

QString textAttribute(SQLHSTMT statement, SQLUSMALLINT number, SQLUSMALLINT field) {
    SQLWCHAR buffer[256] = {};
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(statement, number, field, buffer, sizeof(buffer), &bytes, nullptr)))
        return {};
    return fromWide(buffer, std::min<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), 255));
}

SQLLEN numericAttribute(SQLHSTMT statement, SQLUSMALLINT number, SQLUSMALLINT field) {
    SQLLEN value = 0;
    SQLColAttributeW(statement, number, field, nullptr, 0, nullptr, &value);
    return value;
}

void classify(ResultColumn &column, SQLSMALLINT sqlType, SQLULEN size, SQLSMALLINT scale) {
    ColumnInfo &info = column.info;
    column.scale = scale;
    switch (sqlType) {
        case SQL_BIT:
            info.adoType = AdoType::Boolean, column.kind = ValueKind::Bit;
            break;
        // ODBC does not tell tinyint(1), MySQL's yes/no column, from other tinyints: the driver
        // settles it from the table's definition.
        case SQL_TINYINT:
            info.adoType = AdoType::TinyInt, column.kind = ValueKind::Integer;
            break;
        case SQL_SMALLINT:
        case SQL_INTEGER:
            info.adoType = AdoType::Integer, column.kind = ValueKind::Integer;
            break;
        case SQL_BIGINT:
            info.adoType = AdoType::BigInt, column.kind = ValueKind::Integer;
            break;
        case SQL_REAL:
            info.adoType = AdoType::Single, column.kind = ValueKind::Real;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
            info.adoType = AdoType::Double, column.kind = ValueKind::Real;
            break;
        case SQL_DECIMAL:
        case SQL_NUMERIC:  // DECIMAL(n,4) is what the money columns are made of
            info.adoType = scale == 4 ? AdoType::Currency : AdoType::Numeric,
            column.kind = ValueKind::Decimal;
            break;
        case SQL_TYPE_DATE:
        case SQL_DATE:
            info.adoType = AdoType::Date, column.kind = ValueKind::Date;
            break;
        case SQL_TYPE_TIME:
        case SQL_TIME:
            info.adoType = AdoType::Date, column.kind = ValueKind::Time;
            break;
        case SQL_TYPE_TIMESTAMP:
        case SQL_TIMESTAMP:
            info.adoType = AdoType::Date, column.kind = ValueKind::Timestamp;
            break;
        case SQL_LONGVARCHAR:
        case SQL_WLONGVARCHAR:
            info.adoType = AdoType::LongVarWChar, column.kind = ValueKind::Text;
            break;
        case SQL_BINARY:
        case SQL_VARBINARY:
            info.adoType = AdoType::Binary, column.kind = ValueKind::Binary;
            break;
        case SQL_LONGVARBINARY:
            info.adoType = AdoType::LongVarBinary, column.kind = ValueKind::Binary;
            break;
        default:
            info.adoType = AdoType::VarWChar, column.kind = ValueKind::Text;
            break;
    }
    info.definedSize = long(std::min<SQLULEN>(size, 0x7fffffff));
}

// Long texts and blobs come in pieces; `terminator` is the size of the closing zero (0 for bytes).
// A value that fits in the caller's buffer is read there, without a copy: most values do.
QByteArrayView readPieces(SQLHSTMT statement, SQLUSMALLINT number, SQLSMALLINT cType, int terminator,
                          bool &isNull, char *buffer, qsizetype bufferSize, QByteArray &longer) {
    isNull = false;
    for (bool first = true;; first = false) {
        SQLLEN indicator = 0;
        const SQLRETURN rc = SQLGetData(statement, number, cType, buffer, SQLLEN(bufferSize), &indicator);
        if (rc == SQL_NO_DATA) break;
        check(rc, SQL_HANDLE_STMT, statement);
        if (indicator == SQL_NULL_DATA) {
            isNull = true;
            return {};
        }
        const qsizetype room = bufferSize - terminator;
        const bool truncated = indicator == SQL_NO_TOTAL || indicator > room;
        if (first && !truncated) return QByteArrayView(buffer, qsizetype(indicator));
        longer.append(buffer, truncated ? room : qsizetype(indicator));
        if (!truncated) break;
    }
    return longer;
}

QVariant decimalValue(const QString &text, int scale) {
    if (scale == 0) {
        bool ok = false;
        const qlonglong whole = text.toLongLong(&ok);
        if (ok) return whole;
    }
    // Money stays within four decimals; the text is the server's exact value.
    const double value = text.toDouble();
    return scale == 4 ? std::round(value * 10000.0) / 10000.0 : value;
}

// Whether the text is a plain decimal as the server writes one: an optional "-", digits and
// optionally a point with more digits. Those read the same without the text conversion.
bool isPlainDecimal(QByteArrayView text) {
    qsizetype i = !text.isEmpty() && text[0] == '-' ? 1 : 0;
    const qsizetype wholeFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == wholeFrom) return false;
    if (i == text.size()) return true;
    if (text[i] != '.') return false;
    const qsizetype fractionFrom = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i == text.size() && i > fractionFrom;
}

// A plain decimal of at most 15 digits, read as its digits over a power of ten: both are exact
// doubles, so their quotient is the nearest double to the decimal, as from_chars reads it. Money
// columns give such values, and the division costs far less than the general reading.
std::optional<double> shortDecimal(QByteArrayView text) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMostDigits = 15;
    const bool negative = text.startsWith('-');
    std::int64_t digits = 0;
    int count = 0, fraction = 0;
    bool afterPoint = false;
    for (qsizetype i = negative ? 1 : 0; i < text.size(); ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        if (++count > kMostDigits) return std::nullopt;
        digits = digits * 10 + (text[i] - '0');
        fraction += afterPoint ? 1 : 0;
    }
    const double value = double(digits) / kPowersOfTen[fraction];
    return negative ? -value : value;
}

QVariant decimalValue(QByteArrayView text, int scale) {
    if (!isPlainDecimal(text)) return decimalValue(QString::fromLatin1(text), scale);
    const char *begin = text.data(), *end = text.data() + text.size();
    if (scale == 0) {
        qlonglong whole = 0;
        const auto [at, error] = std::from_chars(begin, end, whole);
        if (error == std::errc() && at == end) return whole;
    }
    // Both conversions round to the nearest double.
    double value = 0;
    if (const std::optional<double> exact = shortDecimal(text)) {
        value = *exact;
    } else {
        const auto [at, error] = std::from_chars(begin, end, value);
        if (error != std::errc() || at != end) return decimalValue(QString::fromLatin1(text), scale);
    }
    return scale == 4 ? std::round(value * 10000.0) / 10000.0 : value;
}

QVariant integerValue(qlonglong value, int adoType) {
    if (adoType == AdoType::Integer && value >= INT32_MIN && value <= INT32_MAX) return int(value);
    return value;
}

}  // namespace

ResultColumn describeColumn(SQLHSTMT statement, SQLUSMALLINT number, TextForm text) {
    ResultColumn column;
    SQLWCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, sqlType = 0, scale = 0, nullable = 0;
    SQLULEN size = 0;
    check(SQLDescribeColW(statement, number, name, SQLSMALLINT(std::size(name)), &nameLength, &sqlType, &size,
                          &scale, &nullable),
          SQL_HANDLE_STMT, statement);
    column.info.name = fromWide(name, std::min<qsizetype>(nameLength, 255));
    column.info.baseTable = textAttribute(statement, number, SQL_DESC_BASE_TABLE_NAME);
    column.info.baseColumn = textAttribute(statement, number, SQL_DESC_BASE_COLUMN_NAME);
    if (column.info.baseTable.isEmpty()) column.info.baseColumn.clear();
    column.info.autoIncrement = numericAttribute(statement, number, SQL_DESC_AUTO_UNIQUE_VALUE) == SQL_TRUE;
    classify(column, sqlType, size, scale);
    if (column.kind == ValueKind::Text && text == TextForm::Utf8) column.kind = ValueKind::Utf8Text;
    return column;
}

namespace {

// How a value of each kind comes from the driver: its C type, its size when that is fixed (0 when
// it varies) and the closing zero the driver writes after a varying one.
struct Layout {
    SQLSMALLINT cType;
    SQLLEN fixedSize;
    int terminator;
};

Layout layoutOf(ValueKind kind) {
    switch (kind) {
        case ValueKind::Integer:
            return {SQL_C_SBIGINT, sizeof(SQLBIGINT), 0};
        case ValueKind::Real:
            return {SQL_C_DOUBLE, sizeof(double), 0};
        case ValueKind::Bit:
            return {SQL_C_BIT, sizeof(unsigned char), 0};
        case ValueKind::Date:
            return {SQL_C_TYPE_DATE, sizeof(SQL_DATE_STRUCT), 0};
        case ValueKind::Time:
            return {SQL_C_TYPE_TIME, sizeof(SQL_TIME_STRUCT), 0};
        case ValueKind::Timestamp:
            return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT), 0};
        case ValueKind::Decimal:
        case ValueKind::Utf8Text:
            return {SQL_C_CHAR, 0, 1};
        case ValueKind::Binary:
            return {SQL_C_BINARY, 0, 0};
        case ValueKind::Text:
            break;
    }
    return {SQL_C_WCHAR, 0, int(sizeof(SQLWCHAR))};
}

SQLLEN fixedSize(ValueKind kind) {
    return layoutOf(kind).fixedSize;
}

template <typename T>
T copyOf(const char *data) {
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

}  // namespace

QVariant fixedValue(const ResultColumn &column, const char *data) {
    switch (column.kind) {
        case ValueKind::Integer:
            return integerValue(copyOf<SQLBIGINT>(data), column.info.adoType);
        case ValueKind::Real:
            return copyOf<double>(data);
        case ValueKind::Bit:
            return copyOf<unsigned char>(data) != 0;
        case ValueKind::Date: {
            const auto d = copyOf<SQL_DATE_STRUCT>(data);
            if (d.year == 0) return {};
            return QDateTime(QDate(d.year, d.month, d.day), QTime(0, 0));
        }
        case ValueKind::Time: {
            const auto t = copyOf<SQL_TIME_STRUCT>(data);
            // A time alone is a time of day on the zero date, as the original's Date type holds it.
            return QDateTime(QDate(1899, 12, 30), QTime(t.hour, t.minute, t.second));
        }
        case ValueKind::Timestamp: {
            const auto t = copyOf<SQL_TIMESTAMP_STRUCT>(data);
            if (t.year == 0) return {};
            return QDateTime(QDate(t.year, t.month, t.day),
                             QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
        }
        case ValueKind::Decimal:
        case ValueKind::Binary:
        case ValueKind::Text:
        case ValueKind::Utf8Text:
            break;
    }
    return {};
}

QVariant variableValue(const ResultColumn &column, QByteArrayView bytes) {
    switch (column.kind) {
        case ValueKind::Decimal:
            return decimalValue(bytes, column.scale);
        case ValueKind::Binary:
            return QVariant(bytes.isEmpty() ? QByteArray() : bytes.toByteArray());
        case ValueKind::Utf8Text:
            return QString::fromUtf8(bytes);
        default:
            return fromWide(reinterpret_cast<const SQLWCHAR *>(bytes.constData()),
                            bytes.size() / qsizetype(sizeof(SQLWCHAR)));
    }
}

SQLSMALLINT boundType(const ResultColumn &column) {
    return layoutOf(column.kind).cType;
}

SQLLEN boundSize(const ResultColumn &column) {
    // The MariaDB driver loses BIT values in blocks of rows (they read as Null); the family's
    // yes/no columns are TINYINT(1) anyway.
    if (column.kind == ValueKind::Bit) return 0;
    if (const SQLLEN fixed = fixedSize(column.kind)) return fixed;
    const long size = column.info.definedSize;
    if (size <= 0 || size > kLongestBoundValue) return 0;
    switch (column.kind) {
        case ValueKind::Decimal:  // the digits, a sign, a point, a leading zero and the closing zero
            return SQLLEN(size) + 4;
        case ValueKind::Binary:
            return column.info.adoType == AdoType::LongVarBinary ? 0 : SQLLEN(size);
        case ValueKind::Utf8Text:  // a character takes up to four bytes
            return column.info.adoType == AdoType::LongVarWChar ? 0 : 4 * SQLLEN(size) + 1;
        default:
            // A character outside the basic plane takes two UTF-16 units.
            return column.info.adoType == AdoType::LongVarWChar
                       ? 0
                       : (2 * SQLLEN(size) + 1) * SQLLEN(sizeof(SQLWCHAR));
    }
}

SQLLEN boundRoom(const ResultColumn &column) {
    if (const SQLLEN fixed = fixedSize(column.kind)) return fixed;
    return boundSize(column) - layoutOf(column.kind).terminator;
}

bool isFixed(const ResultColumn &column) {
    return fixedSize(column.kind) != 0;
}

bool isCut(const ResultColumn &column, SQLLEN indicator) {
    if (isFixed(column) || indicator == SQL_NULL_DATA) return false;
    return indicator == SQL_NO_TOTAL || indicator > boundRoom(column);
}

QVariant boundValue(const ResultColumn &column, const char *data, SQLLEN indicator) {
    if (indicator == SQL_NULL_DATA) return {};
    if (fixedSize(column.kind)) return fixedValue(column, data);
    return variableValue(column, QByteArrayView(data, qsizetype(indicator)));
}

QVariant readValue(SQLHSTMT statement, SQLUSMALLINT number, const ResultColumn &column) {
    const SQLSMALLINT cType = boundType(column);
    if (const SQLLEN size = fixedSize(column.kind)) {
        alignas(SQL_TIMESTAMP_STRUCT) char buffer[sizeof(SQL_TIMESTAMP_STRUCT)];
        SQLLEN indicator = 0;
        check(SQLGetData(statement, number, cType, buffer, size, &indicator), SQL_HANDLE_STMT, statement);
        return boundValue(column, buffer, indicator);
    }
    bool isNull = false;
    alignas(SQLWCHAR) char buffer[8192];
    QByteArray longer;
    const QByteArrayView bytes = readPieces(statement, number, cType, layoutOf(column.kind).terminator,
                                            isNull, buffer, sizeof(buffer), longer);
    if (isNull) return {};
    // A value read in pieces is already a whole array of its own.
    if (column.kind == ValueKind::Binary && !longer.isEmpty()) return QVariant(longer);
    return variableValue(column, bytes);
}

}  // namespace platform::db::odbc
