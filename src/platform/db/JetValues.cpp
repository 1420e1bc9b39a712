/*
 * Reads dates and numbers out of text, writes them back, rounds, and matches text against wildcard
 * patterns. The two date parsers share one path: the year-first form is tried, then three short
 * parts in the caller's order, and both end in makeMoment(), which checks day and time. The stored
 * form has its own writer and a stricter reader. Parsers return nullopt for text they cannot take
 * whole, except val(), which keeps the leading number. The functions share no changing state, so
 * they can be called in any order.
 */
#include "platform/db/JetValues.h"

#include <QRegularExpression>
#include <cmath>

namespace platform::db::JetValues {

namespace {

// fromStoredDate() has this layout's length and separator places written into it, so the two must
// change together.
const QString kStoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// `digits` is the length as typed, since the number alone cannot tell "05" (2005) from "0005"
// (year 5).
int fullYear(int year, int digits) {
    // Two-digit years follow the Windows window: 00-29 are 2000s, 30-99 are 1900s.
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<QTime> parseTime(const QString &text) {
    // A date without a time part arrives here as empty text and means midnight.
    if (text.isEmpty()) return QTime(0, 0);
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp]\.?\s*[Mm]\.?)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int h = m.captured(1).toInt();
    const QString ampm = m.captured(4).toUpper();
    if (!ampm.isEmpty()) {
        // With a.m. or p.m. the hour stops at 12: "12:30 AM" becomes 0:30, "12:30 PM" stays 12:30,
        // and "13:00 PM" is refused.
        if (h > 12) return std::nullopt;
        if (ampm.startsWith('P') && h < 12) h += 12;
        if (ampm.startsWith('A') && h == 12) h = 0;
    }
    QTime t(h, m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid()) return std::nullopt;
    return t;
}

// A day missing from the calendar, such as 31 February, or an unreadable time refuses the whole
// value; nothing is rolled over or dropped.
std::optional<QDateTime> makeMoment(int y, int mo, int d, const QString &time) {
    const QDate day(y, mo, d);
    if (!day.isValid()) return std::nullopt;
    const auto t = parseTime(time.trimmed());
    if (!t) return std::nullopt;
    return QDateTime(day, *t);
}

std::optional<QDateTime> parseIso(const QString &text) {
    static const QRegularExpression re(QStringLiteral(R"(^(\d{4})[-/](\d{1,2})[-/](\d{1,2})(?:[ T](.*))?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return makeMoment(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4));
}

// Three numbers separated by "/", "-" or "."; `dayFirst` picks the order of the first two.
std::optional<QDateTime> parseThreePart(const QString &text, bool dayFirst) {
    // The \2 makes the second separator repeat the first, so "1/2-2020" is refused.
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2})([-/.])(\d{1,2})\2(\d{2}|\d{4})(?:\s+(.*))?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int a = m.captured(1).toInt(), b = m.captured(3).toInt();
    const int y = fullYear(m.captured(4).toInt(), int(m.captured(4).size()));
    return dayFirst ? makeMoment(y, b, a, m.captured(5)) : makeMoment(y, a, b, m.captured(5));
}

}  // namespace

QString storedDate(const QDateTime &moment) {
    return moment.toString(kStoredFormat);
}
QString storedDate(const QDate &day) {
    return storedDate(QDateTime(day, QTime(0, 0)));
}

// Anything but the exact 19-character form gives nullopt. The digit check must come before
// number(), which adds up digit values without testing them.
std::optional<QDateTime> fromStoredDate(const QString &text) {
    // Read on every date of every row: parsed by hand, not through a format.
    if (text.size() != 19) return std::nullopt;
    static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (int i : kDigits)
        if (!text[i].isDigit()) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto number = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) n = n * 10 + text[i].digitValue();
        return n;
    };
    const QDate day(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    if (!day.isValid() || !time.isValid()) return std::nullopt;
    return QDateTime(day, time);
}

// "03/04/21" is 3 April 2021 here and 4 March 2021 in parseJetLiteral(); year-first text reads the
// same in both.
std::optional<QDateTime> parseDayFirst(const QString &text) {
    const QString t = text.trimmed();
    if (auto iso = parseIso(t)) return iso;
    return parseThreePart(t, true);
}

std::optional<QDateTime> parseJetLiteral(const QString &text) {
    const QString t = text.trimmed();
    if (auto iso = parseIso(t)) return iso;
    return parseThreePart(t, false);
}

// Takes a point for thousands and a comma for decimals: "$ 1.234,50" gives 1234.5 and "(12,5)"
// gives -12.5. Group lengths are not checked, so "1.5" gives 15. The "$" is only accepted before
// the sign.
std::optional<double> parseLocalNumber(const QString &text) {
    QString t = text.trimmed();
    if (t.startsWith('$')) t = t.mid(1).trimmed();
    bool negative = false;
    if (t.startsWith('-')) {
        negative = true;
        t = t.mid(1).trimmed();
    } else if (t.startsWith('+')) {
        t = t.mid(1).trimmed();
    } else if (t.startsWith('(') && t.endsWith(')')) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.isEmpty()) return std::nullopt;
    QString plain;
    bool seenComma = false, seenDigit = false;
    for (QChar c : t) {
        if (c.isDigit()) {
            plain += c;
            seenDigit = true;
        } else if (c == '.' && !seenComma) {
            continue;  // thousands point
        } else if (c == ',' && !seenComma) {
            seenComma = true;
            plain += '.';
        } else {
            return std::nullopt;
        }
    }
    // Refuses text such as "," that passed the loop without a single digit.
    if (!seenDigit) return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok) return std::nullopt;
    return negative ? -v : v;
}

// Stops at the first character that cannot continue the number: "12abc" gives 12, "1e5" gives 1
// and "1 2.5" gives 12.5. Here the point is the decimal mark, unlike in parseLocalNumber().
double val(const QString &text) {
    QString digits;
    bool seenPoint = false, seenDigit = false;
    for (QChar c : text) {
        if (c == ' ' || c == '\t') continue;  // Val skips blanks everywhere
        if (digits.isEmpty() && (c == '-' || c == '+')) {
            digits += c;
        } else if (c.isDigit()) {
            digits += c;
            seenDigit = true;
        } else if (c == '.' && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0;
    return digits.toDouble();
}

double roundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    double whole = std::floor(scaled);
    const double diff = scaled - whole;
    // Values read from text are rarely exact halves in binary; treat near-halves as halves.
    if (std::fabs(diff - 0.5) < 1e-9) {
        // An odd floor moves up to the even neighbour: 2.5 stays 2, 3.5 becomes 4. For -2.5 the
        // floor is -3 and fmod gives -1, hence the test against 0 rather than 1; the result is -2.
        if (std::fmod(whole, 2.0) != 0) whole += 1;
    } else if (diff > 0.5) {
        whole += 1;
    }
    return whole / scale;
}

double roundCurrency(double value) {
    return roundHalfEven(value, 4);
}

QString localNumberText(double value) {
    // Below 1e15 a whole number fits qint64 and is written without an exponent. Other values keep
    // 15 significant digits, which hides binary noise: 0.1 + 0.2 is written "0,3".
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    s.replace('.', ',');
    return s;
}

int compareText(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive);
}

namespace {

// Matches the pattern from `pi` against the text from `ti`, one character per step; only a
// many-character wildcard recurses, trying the rest of the pattern at each later place.
bool likeFrom(QStringView text, qsizetype ti, QStringView pattern, qsizetype pi) {
    while (pi < pattern.size()) {
        const QChar p = pattern[pi];
        if (p == '*' || p == '%') {
            while (pi < pattern.size() && (pattern[pi] == '*' || pattern[pi] == '%')) ++pi;
            if (pi == pattern.size()) return true;
            for (qsizetype k = ti; k <= text.size(); ++k)
                if (likeFrom(text, k, pattern, pi)) return true;
            return false;
        }
        if (ti >= text.size()) return false;
        const QChar c = text[ti];
        if (p == '?' || p == '_') {
            ++pi;
        } else if (p == '#') {
            if (!c.isDigit()) return false;
            ++pi;
        } else if (p == '[') {
            const qsizetype close = pattern.indexOf(']', pi + 1);
            // A "[" without its "]" matches nothing, not even a literal bracket.
            if (close < 0) return false;
            QStringView set = pattern.mid(pi + 1, close - pi - 1);
            bool negate = set.startsWith('!');
            if (negate) set = set.mid(1);
            bool found = false;
            const QChar lc = c.toLower();
            for (qsizetype k = 0; k < set.size(); ++k) {
                // A "-" makes a range only with a character on both sides; in "[a-]" it stands for
                // itself.
                if (k + 2 < set.size() && set[k + 1] == '-') {
                    if (lc >= set[k].toLower() && lc <= set[k + 2].toLower()) found = true;
                    k += 2;
                } else if (set[k].toLower() == lc) {
                    found = true;
                }
            }
            // For "[!a-c]" and "D", `found` is false and `negate` true, so the character passes.
            if (found == negate) return false;
            pi = close + 1;
        } else {
            if (p.toLower() != c.toLower()) return false;
            ++pi;
        }
        ++ti;
    }
    return ti == text.size();
}

}  // namespace

// The pattern must cover the whole text, ignoring case: "b" does not match "abc", "*B*" does.
bool like(QStringView text, QStringView pattern) {
    return likeFrom(text, 0, pattern, 0);
}

}  // namespace platform::db::JetValues
