/*
 * Keeps a number as a sign and two digit strings, and rounds, shifts and scales by working on
 * those characters. The factories, rounded and shifted build their results through fromDigits,
 * whose normalise strips the outer zeros and the sign of a zero. Other methods lean on that form:
 * isZero tests for empty strings, magnitude takes the integer part's length, and toScaled counts
 * the fraction's digits as the decimals in use.
 */
#include "platform/runtime/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

// Adds one unit in the last place of a digit string; returns true when it grew a digit ("99" -> "100").
bool incrementDigits(std::string &digits) {
    // An empty string, as kept for 0.7 rounded to no decimals, skips the loop and becomes "1".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

bool roundsUp(Rounding mode, char previous, char next, bool restNonZero) {
    if (next > '5') return true;
    if (next < '5') return false;
    // Only a next digit of 5 gets here. To two decimals HalfEven takes 0.125 to 0.12 and 0.135 to
    // 0.14, while 0.1251 is past the tie and goes up.
    if (mode == Rounding::HalfAwayFromZero || restNonZero) return true;
    return (previous - '0') % 2 == 1;
}

}  // namespace

DecimalNumber DecimalNumber::fromDigits(bool negative, std::string integerDigits,
                                        std::string fractionDigits) {
    DecimalNumber d;
    d.m_negative = negative;
    d.m_integer = std::move(integerDigits);
    d.m_fraction = std::move(fractionDigits);
    d.normalise();
    return d;
}

DecimalNumber DecimalNumber::fromDouble(double value) {
    char buffer[64];
    const auto result =
        std::fabs(value) < 1e10
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const bool negative = text.front() == '-';
    const auto e = text.find('e');
    std::string mantissa;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') mantissa += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    // How many digits stand before the decimal point: 1521.28 has exponent 3, so 4 go to the
    // integer part; 0.05 has exponent -2, so point is -1 and one zero goes in front of the
    // fraction.
    const int point = 1 + exponent;
    if (point <= 0) return fromDigits(negative, {}, std::string(-point, '0') + mantissa);
    if (point >= int(mantissa.size()))
        return fromDigits(negative, mantissa + std::string(point - mantissa.size(), '0'), {});
    return fromDigits(negative, mantissa.substr(0, point), mantissa.substr(point));
}

DecimalNumber DecimalNumber::fromInteger(long long value) {
    return fromScaled(value, 0);
}

DecimalNumber DecimalNumber::fromScaled(long long value, int scale) {
    const bool negative = value < 0;
    // Through unsigned so that the lowest value has a magnitude too.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    // Leaves at least one digit left of the split: 5 at scale 2 becomes "005", cut into "0" and
    // "05". Without the zeros the split could fall below zero.
    if (int(digits.size()) <= scale) digits.insert(0, scale - digits.size() + 1, '0');
    const auto split = digits.size() - scale;
    return fromDigits(negative, digits.substr(0, split), digits.substr(split));
}

void DecimalNumber::normalise() {
    const auto first = m_integer.find_first_not_of('0');
    m_integer.erase(0, first == std::string::npos ? m_integer.size() : first);
    const auto last = m_fraction.find_last_not_of('0');
    m_fraction.erase(last == std::string::npos ? 0 : last + 1);
    if (isZero()) m_negative = false;
}

DecimalNumber DecimalNumber::rounded(int decimals, Rounding mode) const {
    // Tens and hundreds are rounded by moving the point: 1250 at -2 becomes 12.5, HalfEven gives
    // 12, and the shift back gives 1200.
    if (decimals < 0) return shifted(decimals).rounded(0, mode).shifted(-decimals);
    if (int(m_fraction.size()) <= decimals) return *this;
    std::string kept = m_integer + m_fraction.substr(0, decimals);
    const char next = m_fraction[decimals];
    const bool restNonZero = m_fraction.find_first_not_of('0', decimals + 1) != std::string::npos;
    const char previous = kept.empty() ? '0' : kept.back();
    if (roundsUp(mode, previous, next, restNonZero)) incrementDigits(kept);
    // Counted from the right, so a carry that adds a digit lands in the integer part: 0.999 to two
    // decimals keeps "99", grows to "100" and splits into "1" and "00".
    const auto split = kept.size() - decimals;
    return fromDigits(m_negative, kept.substr(0, split), kept.substr(split));
}

DecimalNumber DecimalNumber::roundedToSignificant(int digits) const {
    if (isZero()) return *this;
    // 1521.28 to three digits has magnitude 3, so it is rounded at -1 decimals, to 1520.
    return rounded(digits - 1 - magnitude(), Rounding::HalfEven);
}

DecimalNumber DecimalNumber::shifted(int powerOfTen) const {
    if (powerOfTen == 0 || isZero()) return *this;
    std::string all = m_integer + m_fraction;
    long point = long(m_integer.size()) + powerOfTen;
    // 1.5 shifted by -3 puts the point at -2, so two zeros go in front and "0015" becomes the
    // fraction: 0.0015.
    if (point < 0) {
        all.insert(0, -point, '0');
        point = 0;
    }
    if (point > long(all.size())) all.append(point - all.size(), '0');
    return fromDigits(m_negative, all.substr(0, point), all.substr(point));
}

DecimalNumber DecimalNumber::negated() const {
    DecimalNumber d = *this;
    d.m_negative = !m_negative && !isZero();
    return d;
}

DecimalNumber DecimalNumber::absolute() const {
    DecimalNumber d = *this;
    d.m_negative = false;
    return d;
}

int DecimalNumber::magnitude() const {
    if (!m_integer.empty()) return int(m_integer.size()) - 1;
    if (m_fraction.empty()) return 0;
    return -int(m_fraction.find_first_not_of('0')) - 1;
}

double DecimalNumber::toDouble() const {
    const std::string text = plainText('.');
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves value untouched when out of range, so magnitude tells a number too
        // small (0) from one too large (infinity).
        const double limit = magnitude() < 0 ? 0.0 : std::numeric_limits<double>::infinity();
        return m_negative ? -limit : limit;
    }
    return value;
}

std::optional<long long> DecimalNumber::toScaled(int scale) const {
    if (int(m_fraction.size()) > scale) return std::nullopt;
    const std::string digits = m_integer + m_fraction + std::string(scale - m_fraction.size(), '0');
    const unsigned long long limit =
        static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (m_negative ? 1 : 0);
    unsigned long long magnitude = 0;
    for (char c : digits) {
        const unsigned digit = unsigned(c - '0');
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (!m_negative) return static_cast<long long>(magnitude);
    // The lowest value is returned by name, since its magnitude does not fit a long long that
    // could then be negated.
    return magnitude == limit ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
}

std::string DecimalNumber::plainText(char decimalPoint) const {
    std::string text = m_negative ? "-" : "";
    text += m_integer.empty() ? "0" : m_integer;
    if (!m_fraction.empty()) text += decimalPoint + m_fraction;
    return text;
}

}  // namespace platform
