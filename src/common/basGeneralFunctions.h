#pragma once

#include <QDateTime>

namespace basGeneralFunctions {

// Whole seconds from 01/01/1970 00:00 to the moment, both read as local wall-clock times (no time
// zone conversion); negative before 1970. A 64-bit count, so it holds every date.
qint64 TimeStamp(const QDateTime &momento);

}  // namespace basGeneralFunctions
