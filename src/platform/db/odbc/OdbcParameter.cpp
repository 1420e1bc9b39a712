/*
 * Turns a QVariant into the types, bytes and indicator that SQLBindParameter wants, and keeps the
 * buffer a statement's parameter stays bound to. A ParameterValue only points at its bytes, which
 * lie in one of its own members, so it must outlive the copy made by reuse() or bind(). A
 * BoundParameter owns the lasting buffer: reuse() overwrites it in place, and a false from it
 * means bind() has to follow. The driver reads m_data and m_indicator at execution through the
 * addresses given in bind(), so a bound object must not move in memory.
 */
#include "platform/db/odbc/OdbcParameter.h"

#include "platform/db/odbc/OdbcError.h"
#include "platform/runtime/NullValue.h"

#include <sqlext.h>
#include <QDateTime>
#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::db::odbc {

namespace {

// The smallest buffer for a text or bytes: most values of the family's columns fit.
constexpr size_t kSmallestBuffer = 32;

// Milliseconds are dropped: the fraction stays at the zero that `t{}` gives it. Date and time are
// taken as the QDateTime shows them, without conversion to another time zone.
SQL_TIMESTAMP_STRUCT timestampOf(const QDateTime &when) {
    SQL_TIMESTAMP_STRUCT t{};
    const QDate d = when.date();
    const QTime tm = when.time();
    t.year = SQLSMALLINT(d.year()), t.month = SQLUSMALLINT(d.month()), t.day = SQLUSMALLINT(d.day());
    t.hour = SQLUSMALLINT(tm.hour()), t.minute = SQLUSMALLINT(tm.minute()),
    t.second = SQLUSMALLINT(tm.second());
    return t;
}

}  // namespace

// Leaves m_unit at 0, which is how bufferFor() and columnSize() tell a fixed value from a text or
// bytes.
template <typename T>
void ParameterValue::setFixed(const T &value, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN columnSize) {
    static_assert(sizeof(T) <= sizeof(m_fixed));
    std::memcpy(m_fixed, &value, sizeof(T));
    m_bytes = m_fixed, m_size = sizeof(T);
    m_cType = cType, m_sqlType = sqlType, m_fixedColumnSize = columnSize;
    m_indicator = 0;
}

// In both forms m_size counts the closing zero and m_indicator does not. "año" is 4 bytes in
// UTF-8, so size 5 and indicator 4; as wide text it is size 8 and indicator 6.
void ParameterValue::setText(const QString &text, TextForm form) {
    if (form == TextForm::Utf8) {
        // Most texts are plain ASCII: their bytes are their units, written without a conversion
        // or an allocation of their own.
        const QStringView units(text);
        m_utf8.resize(units.size() + 1);
        char *out = m_utf8.data();
        bool ascii = true;
        for (const QChar unit : units) {
            // From 0x80 on, UTF-8 needs more than one byte a character, so the copy stops here and
            // what m_utf8 holds so far is abandoned for toUtf8().
            if (unit.unicode() >= 0x80) {
                ascii = false;
                break;
            }
            *out++ = char(unit.unicode());
        }
        if (ascii) {
            *out = 0;
            m_bytes = m_utf8.constData(), m_size = size_t(m_utf8.size());
        } else {
            m_array = text.toUtf8();
            m_bytes = m_array.constData(), m_size = size_t(m_array.size()) + 1;
        }
        m_cType = SQL_C_CHAR, m_sqlType = SQL_VARCHAR, m_unit = 1, m_terminator = 1;
    } else {
        // The string's own units, closing zero included: no copy until the buffer.
        m_text = text;
        // The pointer is into m_text, not the caller's string, so it stays good for as long as
        // this object lives.
        m_bytes = reinterpret_cast<const char *>(m_text.utf16());
        m_size = (size_t(m_text.size()) + 1) * sizeof(SQLWCHAR);
        m_cType = SQL_C_WCHAR, m_sqlType = SQL_WVARCHAR, m_unit = m_terminator = int(sizeof(SQLWCHAR));
    }
    m_indicator = SQLLEN(m_size) - m_terminator;
}

namespace {

// Nothing checks the type here: T must be exactly the one typeId() reported, or the bytes are read
// as something else.
template <typename T>
const T &held(const QVariant &value) {
    return *static_cast<const T *>(value.constData());
}

}  // namespace

ParameterValue::ParameterValue(const QVariant &value, TextForm text) {
    if (platform::isNullValue(value)) {
        // A Null keeps the default types and a size of one byte. A parameter first bound with a
        // Null therefore has a one-byte buffer, and a text of one character or more makes reuse()
        // return false.
        m_bytes = m_fixed, m_size = 1;
        m_indicator = SQL_NULL_DATA;
        return;
    }
    // The value is read where the variant holds it: the types named here need no conversion.
    switch (value.typeId()) {
        case QMetaType::Bool:
            // MySQL's yes/no columns hold 1, not VB's -1.
            setFixed<SQLINTEGER>(held<bool>(value) ? 1 : 0, SQL_C_SLONG, SQL_INTEGER);
            return;
        case QMetaType::Int:
            // Widened to 64 bits like a qlonglong, so a parameter that gets an int in one run and
            // a qlonglong in the next keeps its binding.
            setFixed<SQLBIGINT>(held<int>(value), SQL_C_SBIGINT, SQL_BIGINT);
            return;
        case QMetaType::LongLong:
            setFixed<SQLBIGINT>(held<qlonglong>(value), SQL_C_SBIGINT, SQL_BIGINT);
            return;
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::Short:
        case QMetaType::Char:
            setFixed<SQLBIGINT>(value.toLongLong(), SQL_C_SBIGINT, SQL_BIGINT);
            return;
        case QMetaType::Double:
            setFixed<double>(held<double>(value), SQL_C_DOUBLE, SQL_DOUBLE);
            return;
        case QMetaType::Float:
            setFixed<double>(value.toDouble(), SQL_C_DOUBLE, SQL_DOUBLE);
            return;
        case QMetaType::QString:
            setText(held<QString>(value), text);
            return;
        case QMetaType::QDate: {
            // A date alone goes as a date: a text column then stores it without a time.
            const QDate &d = held<QDate>(value);
            SQL_DATE_STRUCT date{};
            date.year = SQLSMALLINT(d.year()), date.month = SQLUSMALLINT(d.month()),
            date.day = SQLUSMALLINT(d.day());
            // 10 is the length of yyyy-mm-dd, as 19 below is that of yyyy-mm-dd hh:mm:ss.
            setFixed(date, SQL_C_TYPE_DATE, SQL_TYPE_DATE, 10);
            return;
        }
        case QMetaType::QDateTime:
            setFixed(timestampOf(held<QDateTime>(value)), SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19);
            return;
        case QMetaType::QByteArray:
            m_array = held<QByteArray>(value);
            m_bytes = m_array.constData(), m_size = size_t(m_array.size());
            m_cType = SQL_C_BINARY, m_sqlType = SQL_LONGVARBINARY, m_unit = 1;
            m_indicator = SQLLEN(m_size);
            return;
        default:
            // Money (the runtime's Currency) converts to text with the decimal comma, which MySQL
            // would not read as a number; its double carries the four decimals intact.
            if (value.typeId() >= QMetaType::User && value.canConvert<double>())
                setFixed<double>(value.toDouble(), SQL_C_DOUBLE, SQL_DOUBLE);
            else
                setText(value.toString(), text);
            return;
    }
}

// Rounds up to a power of two: 20 bytes take a buffer of 32, and 33 take 64.
size_t ParameterValue::bufferFor() const {
    if (m_unit == 0) return m_size;
    return std::bit_ceil(std::max(m_size, kSmallestBuffer));
}

// A wide text of 5 characters has 12 bytes and a buffer of 32, so the driver is told (32 - 2) / 2
// = 15 characters.
SQLULEN ParameterValue::columnSize(size_t buffer) const {
    if (m_unit == 0) return m_fixedColumnSize;
    return SQLULEN((buffer - size_t(m_terminator)) / size_t(m_unit));
}

bool BoundParameter::reuse(const ParameterValue &value) {
    if (m_cType == 0) return false;
    if (value.isNull()) {
        // Only the indicator changes; buffer and types stay, so a later value of the same types
        // can still reuse them.
        m_indicator = SQL_NULL_DATA;
        return true;
    }
    if (value.cType() != m_cType || value.sqlType() != m_sqlType || value.size() > m_data.size())
        return false;
    std::memcpy(m_data.data(), value.bytes(), value.size());
    m_indicator = value.indicator();
    return true;
}

void BoundParameter::bind(SQLHSTMT statement, SQLUSMALLINT number, const ParameterValue &value) {
    // Cleared before anything can fail: assign() may move the buffer away from the address bound
    // earlier, and if the driver then refuses, reuse() must not take the parameter for a bound
    // one.
    m_cType = m_sqlType = 0;
    const size_t buffer = value.bufferFor();
    m_data.assign(buffer, 0);
    std::memcpy(m_data.data(), value.bytes(), value.size());
    m_indicator = value.indicator();
    check(SQLBindParameter(statement, number, SQL_PARAM_INPUT, value.cType(), value.sqlType(),
                           value.columnSize(buffer), 0, m_data.data(), SQLLEN(buffer), &m_indicator),
          SQL_HANDLE_STMT, statement);
    m_cType = value.cType(), m_sqlType = value.sqlType();
}

}  // namespace platform::db::odbc
