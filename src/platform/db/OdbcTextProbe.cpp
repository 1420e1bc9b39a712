#include "platform/db/OdbcTextProbe.h"

#include <sqlext.h>
#include <cstring>
#include <string_view>

namespace platform::db::odbc {

namespace {

// Accented letters in both cases, a character of three bytes and one outside the basic plane, as
// UTF-8: a connection in Latin-1, or in MySQL's three-byte utf8, changes at least one of them.
constexpr std::string_view kSample = "\xC3\xB1\xC3\x81\xE2\x82\xAC\xF0\x9F\x98\x80";
constexpr std::string_view kSampleHex = "C3B1C381E282ACF09F9880";

// The server's own reading of the sample sent (in hexadecimal), the sample sent and read back, and
// a text the server makes itself: each must be the sample.
const char16_t kProbe[] =
    u"SELECT HEX(CONVERT(? USING utf8mb4)), ?, CONVERT(X'C3B1C381E282ACF09F9880' USING utf8mb4)";

class StatementHandle {
public:
    explicit StatementHandle(SQLHDBC connection) {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, &m_handle))) m_handle = SQL_NULL_HSTMT;
    }
    ~StatementHandle() {
        if (m_handle != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    }
    StatementHandle(const StatementHandle &) = delete;
    StatementHandle &operator=(const StatementHandle &) = delete;
    SQLHSTMT get() const { return m_handle; }

private:
    SQLHSTMT m_handle = SQL_NULL_HSTMT;
};

bool readsAs(SQLHSTMT statement, SQLUSMALLINT column, std::string_view expected) {
    char buffer[64] = {};
    SQLLEN indicator = 0;
    if (SQLGetData(statement, column, SQL_C_CHAR, buffer, sizeof(buffer), &indicator) != SQL_SUCCESS)
        return false;
    return indicator == SQLLEN(expected.size()) && std::string_view(buffer, expected.size()) == expected;
}

bool speaksUtf8(SQLHSTMT statement) {
    char sample[kSample.size() + 1] = {};
    std::memcpy(sample, kSample.data(), kSample.size());
    SQLLEN length = SQLLEN(kSample.size());
    for (SQLUSMALLINT number : {1, 2})
        if (!SQL_SUCCEEDED(SQLBindParameter(statement, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                                            kSample.size(), 0, sample, SQLLEN(sizeof(sample)), &length)))
            return false;
    std::u16string text(kProbe);
    if (!SQL_SUCCEEDED(SQLExecDirectW(statement, reinterpret_cast<SQLWCHAR *>(text.data()), SQL_NTS)))
        return false;
    const bool same = SQL_SUCCEEDED(SQLFetch(statement)) && readsAs(statement, 1, kSampleHex) &&
                      readsAs(statement, 2, kSample) && readsAs(statement, 3, kSample);
    SQLFreeStmt(statement, SQL_CLOSE);
    return same;
}

}  // namespace

TextForm probeTextForm(SQLHDBC connection) {
    const StatementHandle statement(connection);
    if (statement.get() == SQL_NULL_HSTMT) return TextForm::Wide;
    return speaksUtf8(statement.get()) ? TextForm::Utf8 : TextForm::Wide;
}

}  // namespace platform::db::odbc
