#pragma once

#include "platform/db/odbc/OdbcColumn.h"

#include <sql.h>
#include <sqlext.h>
#include <QByteArray>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <vector>

namespace platform::db::odbc {

// A parameter's value as the driver reads it from a bound buffer: its C and SQL types and its
// bytes, with a text's closing zero.
class ParameterValue {
public:
    ParameterValue(const QVariant &value, TextForm text);
    ParameterValue(const ParameterValue &) = delete;
    ParameterValue &operator=(const ParameterValue &) = delete;

    bool isNull() const { return m_indicator == SQL_NULL_DATA; }
    SQLSMALLINT cType() const { return m_cType; }
    SQLSMALLINT sqlType() const { return m_sqlType; }
    const char *bytes() const { return m_bytes; }
    size_t size() const { return m_size; }
    // Fixed values and Null take a buffer of their own size; texts and bytes one with room to spare,
    // so a longer value of the next run still fits.
    size_t bufferFor() const;
    // The column size the driver is told for a buffer of that many bytes: a text or bytes up to
    // all the buffer holds.
    SQLULEN columnSize(size_t buffer) const;
    SQLLEN indicator() const { return m_indicator; }

private:
    template <typename T>
    void setFixed(const T &value, SQLSMALLINT cType, SQLSMALLINT sqlType, SQLULEN columnSize = 0);
    void setText(const QString &text, TextForm form);

    SQLSMALLINT m_cType = SQL_C_CHAR, m_sqlType = SQL_VARCHAR;
    SQLULEN m_fixedColumnSize = 1;
    // 0 for a fixed value; else how many bytes the column size counts as one (a UTF-16 unit of a
    // wide text; one byte of UTF-8 or of binary data).
    int m_unit = 0;
    int m_terminator = 0;
    const char *m_bytes = nullptr;
    size_t m_size = 0;
    SQLLEN m_indicator = 0;
    alignas(8) char m_fixed[sizeof(SQL_TIMESTAMP_STRUCT)] = {};
    QString m_text;
    QByteArray m_array;
    QVarLengthArray<char, 256> m_utf8;  // a text of plain ASCII, as UTF-8 with its closing zero
};

// The values a statement binds, in order: all of those given, or those at the given places.
class BoundValues {
public:
    BoundValues() : m_values(none()) {}
    BoundValues(const std::vector<QVariant> &values) : m_values(values) {}  // NOLINT: any list of values
    BoundValues(const std::vector<QVariant> &values, const std::vector<size_t> &places)
        : m_values(values), m_places(&places) {}

    size_t size() const { return m_places ? m_places->size() : m_values.size(); }
    const QVariant &operator[](size_t i) const { return m_places ? m_values[(*m_places)[i]] : m_values[i]; }

private:
    static const std::vector<QVariant> &none() {
        static const std::vector<QVariant> empty;
        return empty;
    }
    const std::vector<QVariant> &m_values;
    const std::vector<size_t> *m_places = nullptr;
};

// One parameter of a statement, bound to a buffer the driver reads at each run.
class BoundParameter {
public:
    // Writes the value into the buffer bound already when its types are the same and it fits (a
    // Null fits any); false when it needs binding.
    bool reuse(const ParameterValue &value);
    // Binds a buffer of its own holding the value; throws VbError when the driver refuses.
    void bind(SQLHSTMT statement, SQLUSMALLINT number, const ParameterValue &value);

private:
    std::vector<char> m_data;
    SQLLEN m_indicator = 0;
    SQLSMALLINT m_cType = 0, m_sqlType = 0;  // 0: nothing bound
};

}  // namespace platform::db::odbc
