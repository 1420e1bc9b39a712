#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace platform::DateMask {

// A date through a VB date/time mask with Spanish (Argentina) names: d dd ddd dddd ddddd dddddd,
// m mm mmm mmmm (minutes right after an hour or right before seconds), y yy yyyy, h hh, n nn, s ss,
// w ww, q, c, AM/PM am/pm A/P a/p AMPM, "/" and ":"; anything else is shown as it stands.
QString format(const QDateTime &moment, const QString &mask);

// True when the mask has an unquoted date or time token.
bool isDateMask(const QString &mask);

QString dayName(int dayOfWeek);  // Qt numbering: 1 Monday .. 7 Sunday
QString monthName(int month);

}  // namespace platform::DateMask
