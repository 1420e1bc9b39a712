#include "platform/runtime/DoubleRounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace platform {

std::optional<long long> scaledFromDouble(double value, int decimals) {
    if (!(std::fabs(value) < 1e10) || decimals < 0 || decimals > 4) return std::nullopt;
    static constexpr double scales[] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    // Most amounts are the double nearest to a whole number of units of the place (below 1e14):
    // fifteen digits then spell that number exactly, and it needs no rounding.
    const double scaled = value * scales[decimals];
    const auto whole = static_cast<long long>(scaled);
    if (double(whole) == scaled && double(whole) / scales[decimals] == value) return whole;
    // The same fifteen significant digits as fromDouble, read into a whole number.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    const char *p = buffer;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::uint64_t digits = 0;
    for (; p < result.ptr && *p != 'e'; ++p)
        if (*p != '.') digits = digits * 10 + std::uint64_t(*p - '0');
    int exponent = 0;
    std::from_chars(p + 1 + (p[1] == '+'), result.ptr, exponent);
    // value = digits × 10^(exponent - 14); below 1e10 the exponent is at most 9, so with four
    // decimals or fewer the scaled value always drops digits.
    const int dropped = 14 - exponent - decimals;
    static constexpr std::uint64_t powers[] = {1ULL,
                                               10ULL,
                                               100ULL,
                                               1000ULL,
                                               10000ULL,
                                               100000ULL,
                                               1000000ULL,
                                               10000000ULL,
                                               100000000ULL,
                                               1000000000ULL,
                                               10000000000ULL,
                                               100000000000ULL,
                                               1000000000000ULL,
                                               10000000000000ULL,
                                               100000000000000ULL,
                                               1000000000000000ULL,
                                               10000000000000000ULL};
    if (dropped >= int(std::size(powers))) return 0;  // digits < 10^15: less than half of the unit
    const std::uint64_t divisor = powers[dropped];
    std::uint64_t quotient = digits / divisor;
    const std::uint64_t twice = digits % divisor * 2;
    if (twice > divisor || (twice == divisor && quotient % 2 != 0)) ++quotient;
    return negative ? -(long long)quotient : (long long)quotient;
}

}  // namespace platform
