#pragma once

#include <QDateTime>
#include <QStringView>
#include <optional>

// Dates as VB keeps them: a serial number of days from 30/12/1899 with the time of day as the
// fraction, and the texts the regional settings read as dates.
namespace platform::DateValues {

// 30/12/1899, day 0 of the serial numbering; a value on this day is a bare time of day.
QDate epoch();

// Computed from the date and time of day shown, never from the instant, so a time zone or a
// daylight-saving change cannot move it.
double toSerial(const QDateTime &moment);
// Rounded to the second. Outside 1/1/100 .. 31/12/9999 raises error 6.
QDateTime fromSerial(double serial);
bool serialInRange(double serial);

// A text read as a date: day first "d/m/yyyy", "d/m/yy" (00-29 is 20xx, 30-99 is 19xx), "d/m" of the
// current year, with "/", "-" or "." between the parts; ISO "yyyy-mm-dd"; each optionally followed
// by a time "h:mm[:ss]" (with AM/PM or a.m./p.m.), or a time alone. Only real calendar dates count:
// "31/02/2024" is no date.
std::optional<QDateTime> parse(QStringView text);

// The year a two-digit year stands for.
int expandTwoDigitYear(int year);

}  // namespace platform::DateValues
