/*
 * Turns dates and amounts into text, and text back into amounts, using the separators and date
 * pattern that RegionalSettings reports at the time of the call. Amounts travel as hundredths in
 * 64-bit integers, so no floating point enters the result. Nothing is kept between calls but one
 * constant locale, which supplies the language of any day or month names while the user's pattern
 * decides their layout.
 */
#include "platform/regional/RegionalFormat.h"

#include "platform/regional/RegionalSettings.h"

#include <QLocale>
#include <limits>

namespace platform::RegionalFormat {

namespace {
const QLocale &spanishArgentina() {
    static const QLocale locale(QLocale::Spanish, QLocale::Argentina);
    return locale;
}
}  // namespace

QString shortDate(const QDate &date) {
    return spanishArgentina().toString(date, RegionalSettings::value(RegionalSettings::Item::SSHORTDATE));
}

std::optional<std::int64_t> parseHundredths(const QString &text) {
    const QString decimal = RegionalSettings::value(RegionalSettings::Item::SDECIMAL);
    const QString thousands = RegionalSettings::value(RegionalSettings::Item::STHOUSAND);
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    std::int64_t whole = 0;
    bool digits = false;
    // Leaves room for one more digit (times 10) and for the final times 100, so neither can
    // overflow; a larger number gives nullopt.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 1000;
    while (i < t.size()) {
        if (!thousands.isEmpty() && t.mid(i, thousands.size()) == thousands) {
            i += int(thousands.size());
        } else if (t[i].isDigit()) {
            whole = whole * 10 + t[i++].digitValue();
            digits = true;
            if (whole > kLimit) return std::nullopt;
        } else {
            break;
        }
    }
    QString fractionDigits;
    if (!decimal.isEmpty() && t.mid(i, decimal.size()) == decimal)
        for (i += int(decimal.size()); i < t.size() && t[i].isDigit(); ++i) fractionDigits += t[i];
    digits = digits || !fractionDigits.isEmpty();
    // At least one digit is needed and the whole text must be used up: with a comma as decimal
    // separator ",5" gives 50, while "" and "12x" give nullopt.
    if (!digits || i != t.size()) return std::nullopt;
    // Thousandths are enough to round to hundredths.
    int fraction = 0;
    for (const QChar c : fractionDigits.left(3).leftJustified(3, QLatin1Char('0')))
        fraction = fraction * 10 + c.digitValue();
    // "1,239" has fraction 239, and (239 + 5) / 10 = 24 gives 124; "1,999" carries over to 200.
    // The sign is applied afterwards, so negative halves also round away from zero.
    const std::int64_t hundredths = whole * 100 + (fraction + 5) / 10;
    return negative ? -hundredths : hundredths;
}

QString formatGroupedTwoDecimals(std::int64_t hundredths) {
    const QString decimal = RegionalSettings::value(RegionalSettings::Item::SDECIMAL);
    const QString thousands = RegionalSettings::value(RegionalSettings::Item::STHOUSAND);
    const bool negative = hundredths < 0;
    // Negated as unsigned, because the lowest 64-bit value has no positive counterpart in the
    // signed type.
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(hundredths) : std::uint64_t(hundredths);
    const QString digits = QString::number(magnitude / 100);
    QString grouped;
    for (int n = 0; n < digits.size(); ++n) {
        // For 1234567 the separator goes before n = 1 and n = 4, where 6 and 3 digits remain.
        if (n > 0 && (digits.size() - n) % 3 == 0) grouped += thousands;
        grouped += digits[n];
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + decimal +
           QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace platform::RegionalFormat
