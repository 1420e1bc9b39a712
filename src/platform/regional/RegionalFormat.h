#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>

// Formatting by the user's regional values, as the operating system would do it. The program's own
// formatting always uses the fixed Spanish (Argentina) rules; this serves only to see whether the
// user's values agree with them.
namespace platform::RegionalFormat {

// The date in the short date pattern of the regional values.
QString shortDate(const QDate &date);

// A number read by the regional separators (thousands separators ignored in the integer part),
// in hundredths, rounded half away from zero; nullopt when the text is not such a number.
std::optional<std::int64_t> parseHundredths(const QString &text);

// Hundredths in the mask "####,##0.00": grouped by thousands, two decimals, regional separators.
QString formatGroupedTwoDecimals(std::int64_t hundredths);

}  // namespace platform::RegionalFormat
