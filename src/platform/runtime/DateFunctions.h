#pragma once

#include <QDateTime>
#include <QStringView>

// VB's date functions over QDateTime, computed on the date and time of day shown (never on the
// instant). Intervals: "yyyy" years, "q" quarters, "m" months, "y" and "d" days, "w" days to add and
// whole weeks between, "ww" weeks (Sundays crossed), "h" hours, "n" minutes, "s" seconds; an unknown
// interval raises error 5.
namespace platform {

// Months and days out of their range roll over as in VB: DateSerial(2024, 13, 1) is 1/1/2025 and
// DateSerial(2024, 3, 0) is 29/2/2024; a two-digit year is taken as 19xx/20xx (window 30).
QDateTime DateSerial(int year, int month, int day);
QDateTime TimeSerial(int hour, int minute, int second);
// Adding months keeps the day, clamped to the end of a shorter month (31/1 + 1 month is 29/2).
QDateTime DateAdd(QStringView interval, double number, const QDateTime &date);
// Counts the boundaries crossed from `from` to `to` (negative when `to` is earlier): DateDiff("m")
// from 31/1 to 1/2 is 1, DateDiff("d") ignores the time of day.
long long DateDiff(QStringView interval, const QDateTime &from, const QDateTime &to);
// 1 for the first day of the week (Sunday by default, firstDayOfWeek 1 = Sunday .. 7 = Saturday).
int Weekday(const QDateTime &date, int firstDayOfWeek = 1);

}  // namespace platform
