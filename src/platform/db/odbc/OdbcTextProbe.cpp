#include "platform/db/odbc/OdbcTextProbe.h"

#include "platform/db/odbc/OdbcStatement.h"
#include "platform/runtime/ErrorState.h"

namespace platform::db::odbc {

namespace {

// Accented letters in both cases, a character of three bytes and one outside the basic plane: a
// connection in Latin-1, or in MySQL's three-byte utf8, changes at least one of them.
const QString kSample = QString::fromUtf8("\xC3\xB1\xC3\x81\xE2\x82\xAC\xF0\x9F\x98\x80");

// The server's own reading of the sample sent (in hexadecimal), the sample sent and read back, and
// a text the server makes itself: each must be the sample, sent and read the way every statement
// of a UTF-8 connection sends and reads texts.
const QString kProbe = QStringLiteral(
    "SELECT HEX(CONVERT(? USING utf8mb4)), ?, CONVERT(X'C3B1C381E282ACF09F9880' USING utf8mb4)");

}  // namespace

TextForm probeTextForm(SQLHDBC connection) {
    try {
        Statement statement(connection, TextForm::Utf8);
        statement.execute(kProbe, {kSample, kSample});
        const QueryResult result = statement.readAll();
        if (result.rows.size() != 1 || result.rows.front().size() != 3) return TextForm::Wide;
        const auto &row = result.rows.front();
        const bool same = row[0].toString() == QLatin1String("C3B1C381E282ACF09F9880") &&
                          row[1].toString() == kSample && row[2].toString() == kSample;
        return same ? TextForm::Utf8 : TextForm::Wide;
    } catch (const VbError &) {
        return TextForm::Wide;
    }
}

}  // namespace platform::db::odbc
