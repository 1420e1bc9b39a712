/*
 * Builds, shifts and compares dates by VB interval codes. DateAdd and DateDiff both translate the
 * code through intervalOf and then switch on it. Years, quarters and months move on the calendar
 * in addMonths, while days and shorter units move on the date's serial, where one day is 1 and a
 * second is 1/86400.
 */
#include "platform/runtime/DateFunctions.h"

#include <cmath>

#include "platform/runtime/DateValues.h"
#include "platform/runtime/RuntimeErrors.h"

namespace platform {

namespace {

enum class Interval { Year, Quarter, Month, Day, Weekday, Week, Hour, Minute, Second };

Interval intervalOf(QStringView text) {
    // Lower-casing makes the codes case-insensitive, so "M" is months just as "m" is; minutes are
    // "n".
    const QString t = text.toString().toLower();
    if (t == u"yyyy") return Interval::Year;
    if (t == u"q") return Interval::Quarter;
    if (t == u"m") return Interval::Month;
    if (t == u"y" || t == u"d") return Interval::Day;
    if (t == u"w") return Interval::Weekday;
    if (t == u"ww") return Interval::Week;
    if (t == u"h") return Interval::Hour;
    if (t == u"n") return Interval::Minute;
    if (t == u"s") return Interval::Second;
    RuntimeErrors::raise(RuntimeErrors::InvalidCall);
}

QDateTime addMonths(const QDateTime &date, long long months) {
    // Counts months from year 0 with January as 0, so that carrying into another year is plain
    // division. For 31/1/2024 plus one month the total is 24289, which gives year 2024, month 2,
    // and the day is cut to 29.
    const long long total = date.date().year() * 12LL + (date.date().month() - 1) + months;
    const int year = int(std::floor(total / 12.0));
    const int month = int(total - year * 12LL) + 1;
    if (year < 100 || year > 9999) RuntimeErrors::raise(RuntimeErrors::Overflow);
    const int day = std::min(date.date().day(), QDate(year, month, 1).daysInMonth());
    return QDateTime(QDate(year, month, day), date.time());
}

QDateTime addSeconds(const QDateTime &date, double seconds) {
    return DateValues::fromSerial(DateValues::toSerial(date) + seconds / 86400.0);
}

// Whole seconds from the epoch's midnight, negative before it; milliseconds are dropped and an
// invalid time counts as midnight.
long long secondsOf(const QDateTime &d) {
    return DateValues::epoch().daysTo(d.date()) * 86400LL +
           (d.time().isValid() ? d.time().msecsSinceStartOfDay() / 1000 : 0);
}

}  // namespace

QDateTime DateSerial(int year, int month, int day) {
    // Must precede the range check, which would reject a two-digit year.
    if (year >= 0 && year < 100) year = DateValues::expandTwoDigitYear(year);
    if (year < 100 || year > 9999) RuntimeErrors::raise(RuntimeErrors::Overflow);
    // Months are applied to the first of January and days only afterwards, so no day is clamped on
    // the way. Month 0 of 2024 starts from 1/12/2023.
    const QDateTime first = addMonths(QDateTime(QDate(year, 1, 1), QTime(0, 0)), month - 1);
    return DateValues::fromSerial(DateValues::toSerial(first) + (day - 1));
}

QDateTime TimeSerial(int hour, int minute, int second) {
    // The parts are summed before becoming a fraction of a day, so they may exceed their usual
    // range: 1 hour and 90 minutes is 9000 seconds, or 2:30.
    return DateValues::fromSerial((hour * 3600.0 + minute * 60.0 + second) / 86400.0);
}

QDateTime DateAdd(QStringView interval, double number, const QDateTime &date) {
    // The fraction is dropped towards zero: 1.9 months adds 1, and -1.9 takes away 1.
    const long long n = static_cast<long long>(std::trunc(number));
    switch (intervalOf(interval)) {
        case Interval::Year:
            return addMonths(date, n * 12);
        case Interval::Quarter:
            return addMonths(date, n * 3);
        case Interval::Month:
            return addMonths(date, n);
        case Interval::Day:
        case Interval::Weekday:
            return addSeconds(date, n * 86400.0);
        case Interval::Week:
            return addSeconds(date, n * 7 * 86400.0);
        case Interval::Hour:
            return addSeconds(date, n * 3600.0);
        case Interval::Minute:
            return addSeconds(date, n * 60.0);
        case Interval::Second:
            return addSeconds(date, double(n));
    }
    return date;
}

long long DateDiff(QStringView interval, const QDateTime &from, const QDateTime &to) {
    const QDate a = from.date(), b = to.date();
    // Rounds towards minus infinity. Truncation would put the hours on both sides of the epoch in
    // the same hour 0 and miss that boundary.
    auto floorDiv = [](long long x, long long y) { return (long long)std::floor(double(x) / double(y)); };
    switch (intervalOf(interval)) {
        case Interval::Year:
            return b.year() - a.year();
        case Interval::Quarter:
            return (b.year() - a.year()) * 4LL + ((b.month() - 1) / 3 - (a.month() - 1) / 3);
        case Interval::Month:
            return (b.year() - a.year()) * 12LL + (b.month() - a.month());
        case Interval::Day:
            return a.daysTo(b);
        case Interval::Weekday:
            // Truncates towards zero: 13 days is 1 and -13 days is -1.
            return a.daysTo(b) / 7;  // whole weeks of days
        case Interval::Week: {
            // Sundays crossed: weeks counted from the Sunday that starts each date's week.
            const long long da = DateValues::epoch().daysTo(a), db = DateValues::epoch().daysTo(b);
            // Adding 6 makes the quotient step on Sundays: Saturday, day 0, gives 0 and Sunday,
            // day 1, gives 1, which then holds through day 7.
            return floorDiv(db + 6, 7) - floorDiv(da + 6, 7);  // the epoch is a Saturday
        }
        case Interval::Hour:
            // Only the hour boundary matters, so 10:59 to 11:00 counts 1.
            return floorDiv(secondsOf(to), 3600) - floorDiv(secondsOf(from), 3600);
        case Interval::Minute:
            return floorDiv(secondsOf(to), 60) - floorDiv(secondsOf(from), 60);
        case Interval::Second:
            return secondsOf(to) - secondsOf(from);
    }
    return 0;
}

int Weekday(const QDateTime &date, int firstDayOfWeek) {
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7) RuntimeErrors::raise(RuntimeErrors::InvalidCall);
    const int sundayBased = date.date().dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7
    // Adding 7 keeps the dividend from going negative: a Sunday in a week starting on Monday is (1
    // - 2 + 7) % 7 + 1 = 7.
    return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

}  // namespace platform
