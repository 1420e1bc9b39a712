#include "platform/db/mysql/MySqlLiterals.h"

#include "platform/db/mysql/MySqlFoldedCalls.h"
#include "platform/db/mysql/MySqlWords.h"

#include <QDateTime>
#include <array>
#include <cassert>

namespace platform::db::mysql {

namespace {

// A decimal bound as text is read by its column as a text: a date column refuses "0.1" that it
// takes as a number. Cast back, it is the same decimal the literal or the server's function was.
QString decimalMarker(qsizetype precision, qsizetype scale) {
    return QStringLiteral("CAST(? AS DECIMAL(%1,%2))").arg(precision).arg(scale);
}

// The markers written most, made once: money, and decimals of up to 30 digits.
constexpr qsizetype kMostDecimals = 30;

const QString &moneyMarker() {
    static const QString marker = decimalMarker(19, 4);
    return marker;
}

const QString &decimalsMarker(qsizetype scale) {
    static const auto markers = [] {
        std::array<QString, kMostDecimals + 1> all;
        for (qsizetype n = 0; n <= kMostDecimals; ++n) all[size_t(n)] = decimalMarker(65, n);
        return all;
    }();
    assert(scale >= 0 && scale <= kMostDecimals);
    return markers[size_t(scale)];
}

bool isDigit(QChar c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void skipSpaces(const QString &s, qsizetype &i) {
    while (i < s.size() && s[i].isSpace()) ++i;
}

// The word at `i` when it is `word` (without regard to case); moves past it.
bool takeWord(const QString &s, qsizetype &i, QLatin1String word) {
    if (i > s.size() || !startsIgnoringCase(QStringView(s).sliced(i), word)) return false;
    const qsizetype end = i + word.size();
    if (end < s.size() && isWordChar(s[end])) return false;
    i = end;
    return true;
}

// The quoted value opening at `i`, without its quotes and with doubled quotes made single.
std::optional<QString> takeQuoted(const QString &s, qsizetype &i) {
    const QChar quote = s[i];
    QString text;
    qsizetype from = i + 1;  // the first character not yet copied
    for (qsizetype j = from; j < s.size(); ++j) {
        if (s[j] != quote) continue;
        if (j > from) text += QStringView(s).sliced(from, j - from);
        if (j + 1 < s.size() && s[j + 1] == quote) {
            text += quote;
            from = ++j + 1;
            continue;
        }
        i = j + 1;
        return text;
    }
    return std::nullopt;
}

// CCur('...') or DateValue('...') of the text at `i` (after the name), as the server's functions
// would give it: money as its decimal text, a date as a date.
std::optional<Taken> takeFoldedCall(const QString &s, qsizetype &i, bool money) {
    qsizetype j = i;
    skipSpaces(s, j);
    if (j >= s.size() || s[j] != '(') return std::nullopt;
    ++j;
    skipSpaces(s, j);
    if (j >= s.size() || s[j] != '\'') return std::nullopt;
    const std::optional<QString> argument = takeQuoted(s, j);
    skipSpaces(s, j);
    if (!argument || j >= s.size() || s[j] != ')') return std::nullopt;
    std::optional<Taken> value;
    if (money) {
        // CCUR gives DECIMAL(19,4).
        if (auto text = mySqlMoneyOf(*argument)) value = Taken{QVariant(*text), moneyMarker()};
    } else if (auto date = mySqlDateValueOf(*argument)) {
        value = Taken{QVariant(*date)};
    }
    if (value) i = j + 1;
    return value;
}

// TIMESTAMP'yyyy-mm-dd hh:mm:ss' read as written: no time zone may move an hour that a change of
// clocks skips.
std::optional<Taken> takeTimestamp(const QString &s, qsizetype &i) {
    qsizetype j = i;
    skipSpaces(s, j);
    if (j >= s.size() || s[j] != '\'') return std::nullopt;
    const std::optional<QString> text = takeQuoted(s, j);
    if (!text || text->size() != 19 || text->at(10) != ' ') return std::nullopt;
    const QDate date = QDate::fromString(text->left(10), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text->mid(11), QStringLiteral("HH:mm:ss"));
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    i = j;
    return Taken{QVariant(QDateTime(date, time, Qt::UTC))};
}

// A number as written: digits with one point at most and a sign. A decimal is taken out only when
// written as the server would print it back (no "+", leading zeros, "-0.0", ".5" or "5."), so a
// text column stores the same characters; others stay in the text.
std::optional<Taken> takeNumber(const QString &s, qsizetype &i) {
    qsizetype j = i;
    const bool negative = j < s.size() && s[j] == '-';
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    const qsizetype wholeFrom = j;
    while (j < s.size() && isDigit(s[j])) ++j;
    const qsizetype wholeDigits = j - wholeFrom;
    if (wholeDigits == 0) return std::nullopt;
    if (j < s.size() && s[j] == '.') {
        const qsizetype fractionFrom = ++j;
        while (j < s.size() && isDigit(s[j])) ++j;
        const qsizetype fractionDigits = j - fractionFrom;
        if (j < s.size() && (isWordChar(s[j]) || s[j] == '.')) return std::nullopt;
        const QStringView digits = QStringView(s).mid(wholeFrom, j - wholeFrom);
        const bool zero = digits.count(u'0') == digits.size() - 1;
        const bool canonical = s[i] != '+' && fractionDigits > 0 &&
                               wholeDigits + fractionDigits <= kMostDecimals &&
                               (wholeDigits == 1 || s[wholeFrom] != '0') && !(negative && zero);
        if (!canonical) return std::nullopt;
        const QString text = s.mid(i, j - i);
        i = j;
        return Taken{QVariant(text), decimalsMarker(fractionDigits)};
    }
    if (j < s.size() && isWordChar(s[j])) return std::nullopt;
    // Up to 18 digits always fit; longer ones are left to Qt, which says when they do not.
    qlonglong n = 0;
    if (wholeDigits <= 18) {
        for (qsizetype k = wholeFrom; k < j; ++k) n = n * 10 + (s[k].unicode() - u'0');
        if (negative) n = -n;
    } else {
        bool ok = false;
        n = QStringView(s).sliced(i, j - i).toLongLong(&ok);
        if (!ok) return std::nullopt;
    }
    i = j;
    return Taken{QVariant(n)};
}

std::optional<Taken> takeDate(const QString &s, qsizetype &i) {
    qsizetype j = i;
    skipSpaces(s, j);
    if (j >= s.size() || s[j] != '\'') return std::nullopt;
    const std::optional<QString> text = takeQuoted(s, j);
    if (!text || text->size() != 10) return std::nullopt;
    const QDate date = QDate::fromString(*text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid()) return std::nullopt;
    i = j;
    return Taken{QVariant(date)};
}

}  // namespace platform::db::mysql
