#pragma once

#include <QString>
#include <QVariant>
#include <type_traits>

#include "platform/runtime/Currency.h"

namespace platform {

// VB's Format, always with the Spanish (Argentina) rules, whatever the host locale.
// - Number masks: "0" and "#" digit places, "." the decimal point (shown ","), "," thousands
//   grouping (shown "."), "%", up to three ";" sections (positive; negative; zero) and a fourth for
//   Null; halves are rounded away from zero. "##########,##0." of 1521 is "1.521,"; "##########"
//   of 0 is "".
// - Date masks (see DateMask.h) with Spanish month and day names; a number is taken as a date serial.
// - Text masks: "@" "&" places, "<" ">" case, "!" left to right.
// - Named formats: "General Number", "Currency", "Fixed", "Standard", "Percent", "Yes/No",
//   "True/False", "On/Off", "General Date", "Long Date", "Medium Date", "Short Date", "Long Time",
//   "Medium Time", "Short Time".
// A text that reads as a number is formatted as that number, one that reads as a date as that date;
// any other text comes back unchanged. Null gives "" (or the fourth section). An empty mask gives
// the value as CStr shows it.
QString Format(const QVariant &value, const QString &mask = QString());
QString Format(Currency value, const QString &mask = QString());
template <typename T>
requires std::is_arithmetic_v<T> QString Format(T value, const QString &mask = QString()) {
    return Format(QVariant::fromValue(value), mask);
}

}  // namespace platform
