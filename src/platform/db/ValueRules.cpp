#include "platform/db/ValueRules.h"

#include "platform/runtime/HeapSettings.h"
#include "platform/runtime/LocalZone.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>

namespace {
// Every date the database reads or writes is converted here: the zone is named before the first.
[[maybe_unused]] const bool kZoneNamed = (platform::nameLocalZone(), true);
// Large result buffers come and go with every read: the heap keeps them (see keepFreedHeap).
[[maybe_unused]] const bool kHeapKept = (platform::keepFreedHeap(), true);
}  // namespace

namespace platform::db::ValueRules {

namespace {

const QString kStoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

int fullYear(int year, int digits) {
    // Two-digit years follow the Windows window: 00-29 are 2000s, 30-99 are 1900s.
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

std::optional<QTime> parseTime(const QString &text) {
    if (text.isEmpty()) return QTime(0, 0);
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*([AaPp]\.?\s*[Mm]\.?)?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int h = m.captured(1).toInt();
    const QString ampm = m.captured(4).toUpper();
    if (!ampm.isEmpty()) {
        if (h > 12) return std::nullopt;
        if (ampm.startsWith('P') && h < 12) h += 12;
        if (ampm.startsWith('A') && h == 12) h = 0;
    }
    QTime t(h, m.captured(2).toInt(), m.captured(3).isEmpty() ? 0 : m.captured(3).toInt());
    if (!t.isValid()) return std::nullopt;
    return t;
}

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
    static const QRegularExpression re(
        QStringLiteral(R"(^(\d{1,2})([-/.])(\d{1,2})\2(\d{2}|\d{4})(?:\s+(.*))?$)"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const int a = m.captured(1).toInt(), b = m.captured(3).toInt();
    const int y = fullYear(m.captured(4).toInt(), int(m.captured(4).size()));
    return dayFirst ? makeMoment(y, b, a, m.captured(5)) : makeMoment(y, a, b, m.captured(5));
}

// The shapes statements write most, "dd/mm/yyyy" and "yyyy-mm-dd" with no time, read without
// the expressions: the answer of parseIso and parseThreePart for them, or nothing for any other
// text, which goes the long way.
std::optional<std::optional<QDateTime>> plainDate(QStringView t, bool dayFirst) {
    int numbers[3] = {0, 0, 0}, lengths[3] = {0, 0, 0};
    QChar separators[2];
    int part = 0;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            numbers[part] = numbers[part] * 10 + (c.unicode() - '0');
            if (++lengths[part] > 4) return std::nullopt;
        } else if ((c == u'/' || c == u'-' || c == u'.') && part < 2 && lengths[part] > 0) {
            separators[part++] = c;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || lengths[2] == 0 || lengths[1] > 2) return std::nullopt;
    const auto moment = [](int y, int mo, int d) -> std::optional<QDateTime> {
        const QDate day(y, mo, d);
        if (!day.isValid()) return std::nullopt;
        return QDateTime(day, QTime(0, 0));
    };
    // ISO: four-digit year, "-" or "/" (not necessarily the same twice), one or two digits each.
    if (lengths[0] == 4) {
        if (separators[0] == u'.' || separators[1] == u'.' || lengths[2] > 2) return std::nullopt;
        return moment(numbers[0], numbers[1], numbers[2]);
    }
    if (lengths[0] > 2 || separators[0] != separators[1] || (lengths[2] != 2 && lengths[2] != 4))
        return std::nullopt;
    const int year = fullYear(numbers[2], lengths[2]);
    return dayFirst ? moment(year, numbers[1], numbers[0]) : moment(year, numbers[0], numbers[1]);
}

// Read on every date of every row: parsed by hand, not through a format. `digit` gives a
// character's value, or -1 for anything but a digit. Day and time come apart, so that telling a
// stored date needs no moment built.
// Year, month, day, hour, minute and second as written, not yet checked.
template <typename Text, typename Digit>
std::optional<std::array<int, 6>> storedNumbers(const Text &text, Digit digit) {
    if (text.size() != 19) return std::nullopt;
    static constexpr int kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    for (int i : kDigits)
        if (digit(text[i]) < 0) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto number = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) n = n * 10 + digit(text[i]);
        return n;
    };
    return std::array<int, 6>{number(0, 4),  number(5, 2),  number(8, 2),
                              number(11, 2), number(14, 2), number(17, 2)};
}

template <typename Text, typename Digit>
std::optional<std::pair<QDate, QTime>> readStored(const Text &text, Digit digit) {
    const auto n = storedNumbers(text, digit);
    if (!n) return std::nullopt;
    const QDate day((*n)[0], (*n)[1], (*n)[2]);
    const QTime time((*n)[3], (*n)[4], (*n)[5]);
    if (!day.isValid() || !time.isValid()) return std::nullopt;
    return std::pair(day, time);
}

// Whether readStored gives a moment, told without building one: asked of every date a statement
// writes. The years are those of four digits, where the calendar has no year 0.
template <typename Text, typename Digit>
bool isStored(const Text &text, Digit digit) {
    const auto n = storedNumbers(text, digit);
    if (!n) return false;
    const auto [year, month, day, hour, minute, second] = *n;
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return false;
    return hour < 24 && minute < 60 && second < 60;
}

std::optional<QDateTime> moment(const std::optional<std::pair<QDate, QTime>> &parts) {
    if (!parts) return std::nullopt;
    return QDateTime(parts->first, parts->second);
}

int asciiDigit(char c) {
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

}  // namespace

QString storedDate(const QDateTime &moment) {
    // Written on every date a statement stores: the years of any record by hand, the rest
    // through the format (whose padding of other years this does not copy).
    // The parts of the day read at once: each of year(), month() and day() reckons them all.
    // A run writes the same moment over and over (its Now(), the voucher's day): the last one is
    // kept. Local and UTC moments read the same wall time whenever they are the same instant.
    thread_local QDateTime lastMoment;
    thread_local QString lastText;
    const Qt::TimeSpec clock = moment.timeSpec();
    const bool plainClock = clock == Qt::LocalTime || clock == Qt::UTC;
    if (plainClock && !lastText.isNull() && lastMoment.timeSpec() == clock && moment == lastMoment)
        return lastText;
    int year = 0, month = 0, day = 0;
    moment.date().getDate(&year, &month, &day);
    if (!moment.isValid() || year < 1000 || year > 9999) return moment.toString(kStoredFormat);
    const QTime time = moment.time();
    char16_t out[19] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0, ' ', 0, 0, ':', 0, 0, ':', 0, 0};
    const auto put = [&](int at, int count, int value) {
        for (int i = at + count - 1; i >= at; --i, value /= 10) out[i] = char16_t('0' + value % 10);
    };
    put(0, 4, year);
    put(5, 2, month);
    put(8, 2, day);
    put(11, 2, time.hour());
    put(14, 2, time.minute());
    put(17, 2, time.second());
    QString text(reinterpret_cast<const QChar *>(out), 19);
    if (plainClock) {
        lastMoment = moment;
        lastText = text;
    }
    return text;
}
QString storedDate(const QDate &day) {
    return storedDate(QDateTime(day, QTime(0, 0)));
}

std::optional<QDateTime> fromStoredDate(const QString &text) {
    return moment(readStored(text, [](QChar c) { return c.isDigit() ? c.digitValue() : -1; }));
}

std::optional<QDateTime> fromStoredDate(QByteArrayView utf8) {
    return moment(readStored(utf8, asciiDigit));
}

bool isStoredDate(QByteArrayView utf8) {
    return isStored(utf8, asciiDigit);
}

bool isStoredDate(QStringView text) {
    return isStored(text, [](QChar c) { return c.unicode() < 0x80 ? asciiDigit(char(c.unicode())) : -1; });
}

std::optional<QDateTime> parseDayFirst(const QString &text) {
    const QString t = text.trimmed();
    if (auto plain = plainDate(t, true)) return *plain;
    if (auto iso = parseIso(t)) return iso;
    return parseThreePart(t, true);
}

std::optional<QDateTime> parseJetLiteral(const QString &text) {
    const QString t = text.trimmed();
    if (auto plain = plainDate(t, false)) return *plain;
    if (auto iso = parseIso(t)) return iso;
    return parseThreePart(t, false);
}

std::optional<double> parseLocalNumber(const QString &text) {
    return parseLocalNumber(QStringView(text));
}

std::optional<double> parseLocalNumber(QStringView text) {
    // Run on every money value a statement converts: read through views and stack buffers.
    QStringView t = text.trimmed();
    if (t.startsWith(u'$')) t = t.sliced(1).trimmed();
    bool negative = false;
    if (t.startsWith(u'-')) {
        negative = true;
        t = t.sliced(1).trimmed();
    } else if (t.startsWith(u'+')) {
        t = t.sliced(1).trimmed();
    } else if (t.startsWith(u'(') && t.endsWith(u')')) {
        negative = true;
        t = t.sliced(1, t.size() - 2).trimmed();
    }
    if (t.isEmpty()) return std::nullopt;
    QVarLengthArray<char16_t, 64> plain;
    bool seenComma = false, seenDigit = false, ascii = true;
    for (QChar c : t) {
        if (c.isDigit()) {
            plain.append(c.unicode());
            seenDigit = true;
            ascii = ascii && c.unicode() < 128;
        } else if (c == u'.' && !seenComma) {
            continue;  // thousands point
        } else if (c == u',' && !seenComma) {
            seenComma = true;
            plain.append(u'.');
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    // Digits and one point: read by from_chars, rounded as toDouble rounds; other digits, or
    // anything it does not take in full (an overflow), get toDouble's answer.
    double v = 0;
    QVarLengthArray<char, 64> bytes(plain.size());
    std::copy(plain.begin(), plain.end(), bytes.begin());
    const auto [end, error] = std::from_chars(bytes.begin(), bytes.end(), v);
    if (!ascii || error != std::errc() || end != bytes.end()) {
        bool ok = false;
        v = QStringView(plain.data(), plain.size()).toDouble(&ok);
        if (!ok) return std::nullopt;
    }
    return negative ? -v : v;
}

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
    // Every rounding of money scales by 10^4: the powers are exact doubles, kept at hand.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double scale =
        decimals >= 0 && decimals < int(std::size(kPowers)) ? kPowers[decimals] : std::pow(10.0, decimals);
    const double scaled = value * scale;
    double whole = std::floor(scaled);
    const double diff = scaled - whole;
    // Values read from text are rarely exact halves in binary; treat near-halves as halves.
    if (std::fabs(diff - 0.5) < 1e-9) {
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
    if (value == std::floor(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    QString s = QString::number(value, 'g', 15);
    s.replace('.', ',');
    return s;
}

int compareText(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive);
}

namespace {

bool isStar(QChar c) {
    return c == '*' || c == '%';
}

// Whether the element of the pattern at `pi` (anything but a star) takes `c`; `next` gets where
// the following element starts.
bool takesOne(QStringView pattern, qsizetype pi, QChar c, qsizetype &next) {
    const QChar p = pattern[pi];
    next = pi + 1;
    if (p == '?' || p == '_') return true;
    if (p == '#') return c.isDigit();
    if (p != '[') return p.toLower() == c.toLower();
    const qsizetype close = pattern.indexOf(']', pi + 1);
    if (close < 0) return false;
    next = close + 1;
    QStringView set = pattern.mid(pi + 1, close - pi - 1);
    const bool negate = set.startsWith('!');
    if (negate) set = set.mid(1);
    bool found = false;
    const QChar lc = c.toLower();
    for (qsizetype k = 0; k < set.size(); ++k) {
        if (k + 2 < set.size() && set[k + 1] == '-') {
            if (lc >= set[k].toLower() && lc <= set[k + 2].toLower()) found = true;
            k += 2;
        } else if (set[k].toLower() == lc) {
            found = true;
        }
    }
    return found != negate;
}

}  // namespace

// Every element but a star takes one character, so at a mismatch only the last star needs to take
// one more: each character is tried against each element at most once, whatever the pattern.
bool like(QStringView text, QStringView pattern) {
    qsizetype ti = 0, pi = 0, afterStar = -1, starText = 0;
    while (ti < text.size()) {
        if (pi < pattern.size() && isStar(pattern[pi])) {
            while (pi < pattern.size() && isStar(pattern[pi])) ++pi;
            afterStar = pi;
            starText = ti;
            continue;
        }
        qsizetype next = pi;
        if (pi < pattern.size() && takesOne(pattern, pi, text[ti], next)) {
            pi = next;
            ++ti;
            continue;
        }
        if (afterStar < 0) return false;
        pi = afterStar;
        ti = ++starText;
    }
    while (pi < pattern.size() && isStar(pattern[pi])) ++pi;
    return pi == pattern.size();
}

}  // namespace platform::db::ValueRules
