#include "platform/db/odbc/OdbcError.h"

#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/mysql/MySqlErrors.h"

#include <sqlext.h>
#include <QRegularExpression>

namespace platform::db::odbc {

namespace {

// "[ma-3.1.15][10.11.19-MariaDB]Duplicate entry..." -> "Duplicate entry...": the vendor tags mean
// nothing to the person who reads the message.
QString withoutVendorTags(QString message) {
    while (message.startsWith('[')) {
        const qsizetype close = message.indexOf(']');
        if (close < 0) break;
        message.remove(0, close + 1);
    }
    return message.trimmed();
}

bool isSyntaxOrUnknownObject(const Diagnostic &d) {
    static constexpr long kNatives[] = {1064, 1146, 1050, 1060, 1305, 1049};
    for (long native : kNatives)
        if (d.nativeError == native) return true;
    return d.sqlState.startsWith(QLatin1String("42"));
}

// The server's own numbers for a key that exists already; 23000 also covers broken references.
bool isDuplicateEntry(const Diagnostic &d) {
    return d.nativeError == 1062 || d.nativeError == 1022 || d.nativeError == 1586;
}

// "Duplicate entry 'x' for key 'y'" said in Spanish; the value and the key are what help.
QString duplicateDetail(const QString &message) {
    static const QRegularExpression entry(QStringLiteral("^Duplicate entry '(.*)' for key '([^']*)'"));
    const QRegularExpressionMatch m = entry.match(message);
    if (!m.hasMatch()) return QStringLiteral("valor repetido");
    return QStringLiteral("valor '%1' repetido en la clave '%2'").arg(m.captured(1), m.captured(2));
}

}  // namespace

Diagnostic readDiagnostic(SQLSMALLINT handleType, SQLHANDLE handle) {
    Diagnostic d;
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024] = {};
    SQLSMALLINT length = 0;
    const SQLRETURN rc = SQLGetDiagRecW(handleType, handle, 1, state, &native, message,
                                        SQLSMALLINT(std::size(message)), &length);
    if (!SQL_SUCCEEDED(rc)) return d;
    static_assert(sizeof(SQLWCHAR) == sizeof(char16_t));
    d.sqlState = QString::fromUtf16(reinterpret_cast<const char16_t *>(state), 5);
    d.nativeError = native;
    const qsizetype chars = std::min<qsizetype>(length, qsizetype(std::size(message)) - 1);
    d.message = withoutVendorTags(QString::fromUtf16(reinterpret_cast<const char16_t *>(message), chars));
    return d;
}

VbError toVbError(const Diagnostic &d) {
    if (d.sqlState == QLatin1String("IM002"))
        return VbError(ErrorCode::DataSourceNotFound,
                       QStringLiteral("No se encontró el nombre del origen de datos ODBC. ") + d.message);
    if (isDuplicateEntry(d))
        return VbError(ErrorCode::DuplicateKey,
                       ErrorCode::duplicateKeyDescription(duplicateDetail(d.message)));
    if (d.sqlState == QLatin1String("23000")) return VbError(ErrorCode::DuplicateKey, d.message);
    if (const auto failure = mysql::failureOf(d.nativeError, d.sqlState))
        return ErrorTranslation::error(*failure, mysql::unknownColumnOf(d.message));
    if (isSyntaxOrUnknownObject(d)) return VbError(ErrorCode::CannotPrepare, d.message);
    // Unknown here: the server's or the driver's own cause, in Spanish where the layer has words for it.
    return VbError(ErrorCode::DuplicateKey, ErrorTranslation::engineCause(d.message, mysql::limitWords()));
}

void check(SQLRETURN rc, SQLSMALLINT handleType, SQLHANDLE handle) {
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return;
    throw toVbError(readDiagnostic(handleType, handle));
}

}  // namespace platform::db::odbc
