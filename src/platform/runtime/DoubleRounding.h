#pragma once

#include <optional>

namespace platform {

// DecimalNumber::fromDouble(value).rounded(decimals, Rounding::HalfEven).toScaled(decimals) for
// 0 <= decimals <= 4, without building the digits: the conversions of every amount and whole
// number read as a double take it. None when |value| is not below 1e10 (or is not finite): the
// caller then takes the long way.
std::optional<long long> scaledFromDouble(double value, int decimals);

}  // namespace platform
