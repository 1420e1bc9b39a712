#pragma once

#include <optional>
#include <string>

namespace platform {

enum class Rounding { HalfEven, HalfAwayFromZero };

// An exact decimal number as digits. Formatting and money conversions round on these digits, so
// a value that reads 0,125 rounds as 0,125 whatever its binary double happens to be.
class DecimalNumber {
public:
    DecimalNumber() = default;  // zero

    // A double as its 15 significant digits (the precision VB shows), which drops the binary noise
    // of sums such as 0,1 + 0,2; from 1e10 up, where 15 digits would no longer reach past the fourth
    // decimal that money keeps, its shortest exact text. Requires a finite value.
    static DecimalNumber fromDouble(double value);
    static DecimalNumber fromInteger(long long value);
    // value / 10^scale, exactly.
    static DecimalNumber fromScaled(long long value, int scale);
    // Digits as read; leading and trailing zeros may be present.
    static DecimalNumber fromDigits(bool negative, std::string integerDigits, std::string fractionDigits);

    bool negative() const { return m_negative; }
    bool isZero() const { return m_integer.empty() && m_fraction.empty(); }
    // Without leading zeros: empty for a value below one.
    const std::string &integerDigits() const { return m_integer; }
    // Without trailing zeros.
    const std::string &fractionDigits() const { return m_fraction; }

    DecimalNumber rounded(int decimals, Rounding mode) const;
    DecimalNumber roundedToSignificant(int digits) const;
    DecimalNumber shifted(int powerOfTen) const;  // value × 10^powerOfTen
    DecimalNumber negated() const;
    DecimalNumber absolute() const;
    // Power of ten of the first significant digit (0 for 1..9, -1 for 0,1..0,9); 0 for zero.
    int magnitude() const;

    double toDouble() const;
    // value × 10^scale as an integer when it fits and has no more than `scale` decimals.
    std::optional<long long> toScaled(int scale) const;
    // Plain text with the given decimal point, no grouping, e.g. "-1521,28".
    std::string plainText(char decimalPoint) const;

private:
    void normalise();

    bool m_negative = false;
    std::string m_integer;
    std::string m_fraction;
};

}  // namespace platform
