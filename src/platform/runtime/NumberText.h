#pragma once

#include <QStringView>
#include <optional>

#include "platform/runtime/DecimalNumber.h"

// Reading numbers from text, always by the Spanish (Argentina) rules, whatever the host locale.
namespace platform::NumberText {

// The whole text as a number the way the regional settings read it: decimal comma, "." as the
// thousands separator anywhere in the integer part ("10.5" is 105), blanks around, one sign before
// or after the number ("-12", "12-"), an optional "$", an exponent ("1,5E3"), "&H" and "&O" numbers.
// Nothing when it is not a number.
std::optional<DecimalNumber> readRegional(QStringView text);

// VB's Val: the leading number of the text with "." as the decimal point; blanks, tabs and line
// breaks anywhere are skipped, "&H"/"&O" read hexadecimal/octal; 0 when there is none. A number
// beyond the range of a double raises error 6.
double val(QStringView text);

}  // namespace platform::NumberText
