/*
 * Turns texts and serial day numbers into dates, and dates back into serials. A text goes through
 * parse, which matches a leading date, hands what follows to parseTime and has makeDate check the
 * calendar; one bad part makes the whole text no date, without raising an error. A number goes
 * through fromSerial, which raises Overflow when out of range. Both directions take the fraction
 * as a distance from zero, so before day 0 the time of day is subtracted from the day number.
 */
#include "platform/runtime/DateValues.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/runtime/Clock.h"
#include "platform/runtime/DateMask.h"
#include "platform/runtime/RuntimeErrors.h"

namespace platform::DateValues {

namespace {

constexpr qint64 SecondsPerDay = 86400;
// 1/1/100 and 31/12/9999, the range of VB's dates.
constexpr double FirstSerial = -657434.0;
constexpr double LastSerial = 2958465.999994213;

std::optional<QTime> parseTime(QStringView text) {
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:[.,]\d+)?)?\s*(a\.?\s?m\.?|p\.?\s?m\.?|a|p)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    int hour = m.capturedView(1).toInt();
    const int minute = m.capturedView(2).toInt();
    const int second = m.capturedView(3).isEmpty() ? 0 : m.capturedView(3).toInt();
    const QString meridiem = m.captured(4).toLower();
    if (!meridiem.isEmpty()) {
        // A 12-hour clock: 12:10 a.m. becomes 0:10, 12:10 p.m. stays 12:10 and 1:10 p.m. becomes
        // 13:10, while 13:10 p.m. is refused.
        if (hour > 12) return std::nullopt;
        if (meridiem.startsWith(u'p') && hour < 12) hour += 12;
        if (meridiem.startsWith(u'a') && hour == 12) hour = 0;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return QTime(hour, minute, second);
}

std::optional<QDate> makeDate(int year, int month, int day) {
    if (year < 100 || year > 9999 || !QDate::isValid(year, month, day)) return std::nullopt;
    return QDate(year, month, day);
}

// A month written as a name, in full or as its first three letters ("mar", "marzo"); 0 for none.
int monthOfName(QStringView name) {
    for (int month = 1; month <= 12; ++month) {
        const QString full = DateMask::monthName(month);
        if (name.compare(full, Qt::CaseInsensitive) == 0 ||
            name.compare(full.left(3), Qt::CaseInsensitive) == 0)
            return month;
    }
    return 0;
}

}  // namespace

QDate epoch() {
    return QDate(1899, 12, 30);
}

int expandTwoDigitYear(int year) {
    return year < 30 ? 2000 + year : 1900 + year;
}

double toSerial(const QDateTime &moment) {
    // 29/12/1899 18:00 is day -1 with fraction 0.75, so -1.75; adding would give -0.25, which
    // fromSerial reads as 6:00 of day 0.
    const double days = double(epoch().daysTo(moment.date()));
    const double fraction = moment.time().isValid() ? moment.time().msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return days < 0 ? days - fraction : days + fraction;
}

bool serialInRange(double serial) {
    // A time on the first day lies below FirstSerial, as its fraction is subtracted, hence almost
    // one more day at the bottom.
    return std::isfinite(serial) && serial >= FirstSerial - 0.999994213 && serial <= LastSerial;
}

QDateTime fromSerial(double serial) {
    if (!serialInRange(serial)) RuntimeErrors::raise(RuntimeErrors::Overflow);
    qint64 days = qint64(std::trunc(serial));
    qint64 seconds = std::llround(std::fabs(serial - double(days)) * SecondsPerDay);
    // Rounding can reach a full day: 1.999999 gives 86400 seconds, which become midnight of day 2;
    // addSecs alone would wrap to 0:00 of day 1.
    if (seconds >= SecondsPerDay) {
        seconds -= SecondsPerDay;
        days += serial < 0 ? -1 : 1;
    }
    return QDateTime(epoch().addDays(days), QTime(0, 0).addSecs(int(seconds)));
}

std::optional<QDateTime> parse(QStringView text) {
    // The \2 asks for the same separator again: in "5/3-2024" only "5/3" matches, and the leftover
    // "-2024" is refused further down.
    static const QRegularExpression datePattern(
        QStringLiteral(R"(^(\d{1,4})([/.\-]|\s+)(\d{1,2}|\p{L}+)(?:\2(\d{1,4}))?)"));
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    const auto m = datePattern.match(trimmed);
    if (!m.hasMatch()) {
        const auto time = parseTime(trimmed);
        if (!time) return std::nullopt;
        return QDateTime(epoch(), *time);
    }
    const QStringView first = m.capturedView(1), last = m.capturedView(4);
    const QStringView monthText = m.capturedView(3);
    const bool named = !monthText.front().isDigit();
    // Blanks separate the parts only around a month name ("5 mar 2024").
    if (m.capturedView(2).front().isSpace() && !named) return std::nullopt;
    // An unknown name gives month 0, which makeDate refuses.
    const int month = named ? monthOfName(monthText) : monthText.toInt();
    std::optional<QDate> date;
    if (first.size() >= 3) {  // year first, as ISO writes it
        if (last.isEmpty() || last.size() > 2) return std::nullopt;
        date = makeDate(first.toInt(), month, last.toInt());
    } else {
        int year = last.isEmpty() ? Clock::today().year() : last.toInt();
        // Three or four digits are taken as written: "5/3/24" is 2024, but "5/3/0024" is year 24,
        // which makeDate refuses.
        if (!last.isEmpty() && last.size() <= 2) year = expandTwoDigitYear(year);
        date = makeDate(year, month, first.toInt());
    }
    if (!date) return std::nullopt;
    QStringView rest = trimmed.sliced(m.capturedLength());
    if (rest.isEmpty()) return QDateTime(*date, QTime(0, 0));
    if (!rest.front().isSpace() && rest.front() != u'T') return std::nullopt;
    const auto time = parseTime(rest.sliced(1).trimmed());
    if (!time) return std::nullopt;
    return QDateTime(*date, *time);
}

}  // namespace platform::DateValues
