#include "platform/db/mysql/MySqlFoldedCalls.h"

#include <QVarLengthArray>
#include <charconv>
#include <cstdint>
#include <iterator>

namespace platform::db {

namespace {

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// The run of ASCII digits at `i`, moving past it.
QStringView takeDigits(QStringView s, qsizetype &i) {
    const qsizetype from = i;
    while (i < s.size() && isDigit(s[i])) ++i;
    return s.sliced(from, i - from);
}

bool isDateSeparator(QChar c) {
    return c == u'/' || c == u'.' || c == u'-';
}

}  // namespace

std::optional<QString> mySqlMoneyOf(QStringView text) {
    // As JET_NUMBER_TEXT: blanks and "$" dropped; with a comma the points group thousands, without
    // one a single point is the decimal point and several group thousands.
    // Worked out in a buffer of its own: each INSERT of a voucher carries several amounts.
    bool comma = false;
    qsizetype points = 0;
    for (QChar c : text) {
        comma = comma || c == u',';
        points += c == u'.';
    }
    const bool pointsGroup = comma || points > 1;
    QVarLengthArray<QChar, 48> kept;
    for (QChar c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'$' || (c == u'.' && pointsGroup))
            continue;
        kept.append(c == u',' ? QChar(u'.') : c);
    }
    const QStringView s(kept.constData(), kept.size());
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    QStringView whole = takeDigits(s, i);
    QStringView fraction;
    if (i < s.size() && s[i] == u'.') fraction = takeDigits(s, ++i);
    // An exponent or anything else is left to the server, and so are more than the ten decimals
    // its DECIMAL(38,10) keeps: it would round them once before rounding to four.
    if (i != s.size() || (whole.isEmpty() && fraction.isEmpty()) || fraction.size() > 10) return std::nullopt;
    while (whole.size() > 1 && whole.front() == u'0') whole = whole.sliced(1);
    if (whole.size() > 15) return std::nullopt;
    // Ten-thousandths, then halves to the even neighbour as JET_ROUND_EVEN.
    std::uint64_t scaled = 0;
    for (QChar c : whole) scaled = scaled * 10 + std::uint64_t(c.unicode() - u'0');
    for (qsizetype k = 0; k < 4; ++k)
        scaled = scaled * 10 + (k < fraction.size() ? std::uint64_t(fraction[k].unicode() - u'0') : 0);
    if (fraction.size() > 4) {
        const QStringView rest = fraction.sliced(4);
        const bool aboveHalf =
            rest.front() > u'5' || (rest.front() == u'5' && rest.sliced(1).count(u'0') != rest.size() - 1);
        const bool half = rest.front() == u'5' && !aboveHalf;
        if (aboveHalf || (half && scaled % 2 != 0)) ++scaled;
    }
    constexpr std::uint64_t kLimit = 10'000'000'000'000'000'000ULL;  // 15 whole digits and four decimals
    if (scaled >= kLimit) return std::nullopt;
    // The server's zero carries no sign.
    if (scaled == 0) negative = false;
    // Written out by hand: each INSERT of a voucher carries several amounts.
    char written[32];
    char *end = written;
    if (negative) *end++ = '-';
    end = std::to_chars(end, std::end(written), scaled / 10000).ptr;
    *end++ = '.';
    const auto tenThousandths = unsigned(scaled % 10000);
    for (unsigned unit = 1000; unit > 0; unit /= 10) *end++ = char('0' + tenThousandths / unit % 10);
    return QString::fromLatin1(written, end - written);
}

std::optional<QDate> mySqlDateValueOf(QStringView text) {
    // As JET_PARSE_DATETIME without a time: "yyyy-m-d", or day first with two or four digits of
    // year ("/", "." or "-" between).
    QStringView s = text;
    while (s.startsWith(u' ')) s = s.sliced(1);  // TRIM takes spaces only
    while (s.endsWith(u' ')) s.chop(1);
    qsizetype i = 0;
    const QStringView first = takeDigits(s, i);
    if (i >= s.size() || !isDateSeparator(s[i])) return std::nullopt;
    const QStringView second = takeDigits(s, ++i);
    if (i >= s.size() || !isDateSeparator(s[i])) return std::nullopt;
    const QStringView third = takeDigits(s, ++i);
    if (i != s.size() || second.isEmpty() || second.size() > 2) return std::nullopt;
    int year = 0, day = 0;
    if (first.size() == 4 && !third.isEmpty() && third.size() <= 2) {
        year = first.toInt(), day = third.toInt();
    } else if (!first.isEmpty() && first.size() <= 2 && (third.size() == 2 || third.size() == 4)) {
        day = first.toInt(), year = third.toInt();
        if (third.size() == 2) year += year < 30 ? 2000 : 1900;
    } else {
        return std::nullopt;
    }
    const QDate date(year, second.toInt(), day);
    if (year < 100 || !date.isValid()) return std::nullopt;
    return date;
}

}  // namespace platform::db
