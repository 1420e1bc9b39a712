#include "platform/db/SqlLike.h"

#include "platform/db/SqlQuote.h"

namespace platform::db::SqlLike {

QString pattern(const QString &pattern, Dialect dialect) {
    if (dialect != Dialect::MySql) return SqlQuote::text(pattern);
    return SqlQuote::text(QString(pattern).replace(QLatin1Char('\\'), QLatin1String("\\\\")));
}

QString mySqlContaining(const QString &text) {
    QString pattern = QStringLiteral("%");
    for (const QChar c : text) {
        if (c == '\\' || c == '%' || c == '_') pattern += '\\';
        pattern += c;
    }
    return SqlQuote::text(pattern + '%');
}

}  // namespace platform::db::SqlLike
