/*
 * Counts seconds since 1970 from calendar days and time of day.
 */
#include "common/basGeneralFunctions.h"

namespace basGeneralFunctions {

qint64 TimeStamp(const QDateTime &momento) {
    constexpr qint64 kSegundosPorDia = 86400;
    const qint64 dias = QDate(1970, 1, 1).daysTo(momento.date());
    // 31/12/1969 23:59:59 gives -86400 + 86399 = -1.
    return dias * kSegundosPorDia + momento.time().msecsSinceStartOfDay() / 1000;
}

}  // namespace basGeneralFunctions
