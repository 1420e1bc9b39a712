#include "platform/db/SqlQuote.h"

namespace platform::db::SqlQuote {

QString text(const QString &value) {
    // Copied in runs between quotes, not a character at a time: most texts hold none.
    const QStringView view(value);
    QString out;
    out.reserve(value.size() + value.count(u'\'') + 2);
    out += u'\'';
    qsizetype from = 0;
    for (qsizetype quote; (quote = value.indexOf(u'\'', from)) >= 0; from = quote + 1) {
        out += view.sliced(from, quote + 1 - from);
        out += u'\'';
    }
    out += view.sliced(from);
    out += u'\'';
    return out;
}

QString number(double value) {
    return QString::number(value, 'g', 17);
}
QString number(long long value) {
    return QString::number(value);
}

}  // namespace platform::db::SqlQuote
