#include "platform/db/SqlQuote.h"

namespace platform::db::SqlQuote {

QString text(const QString &value) {
    QString out;
    out.reserve(value.size() + 2);
    out += '\'';
    for (QChar c : value) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

QString number(double value) {
    return QString::number(value, 'g', 17);
}
QString number(long long value) {
    return QString::number(value);
}

}  // namespace platform::db::SqlQuote
