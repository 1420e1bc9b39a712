#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <compare>
#include <concepts>
#include <cstdint>

#include "platform/runtime/DecimalNumber.h"

namespace platform {

// Money: a 64-bit count of ten-thousandths, as VB's Currency. Products and quotients are rounded to
// four decimals with halves to even; a result outside the range raises error 6 ("Desbordamiento").
class Currency {
    __extension__ typedef __int128 Wide;

public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    // Whole units from an int only, so that a double never truncates into money unnoticed.
    constexpr Currency(std::same_as<int> auto units) : m_raw(std::int64_t(units) * Scale) {}  // NOLINT

    static constexpr Currency fromRaw(std::int64_t tenThousandths) {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static Currency fromInteger(long long units);
    // Rounded to four decimals, halves to even (CCur of a Double). NaN, infinities and values out of
    // range raise error 6.
    static Currency fromDouble(double value);
    static Currency fromDecimal(const DecimalNumber &value);
    // A text read by the regional rules ("1.521,28", " -12,5 ", "12-"): error 13 when it is not a
    // number, 6 when it does not fit.
    static Currency parse(const QString &text);
    // CCur of any value: numbers, numeric texts, dates (their serial), Booleans (True is -1), a
    // Currency held in a QVariant. Null raises 94, other kinds 13.
    static Currency fromVariant(const QVariant &value);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const;
    DecimalNumber toDecimal() const { return DecimalNumber::fromScaled(m_raw, 4); }
    // A QVariant holding this Currency; it converts to double and, as CStr does, to text.
    QVariant toVariant() const;
    // So that every function of QVariant values (CLng, IsNumeric, Format...) takes money too.
    operator QVariant() const { return toVariant(); }  // NOLINT
    // CStr: decimal comma, no grouping, no trailing zeros ("1521,28", "-0,5", "100").
    QString toString() const;

    constexpr bool isZero() const { return m_raw == 0; }
    Currency operator-() const;
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);
    template <std::integral I>
    friend Currency operator+(Currency a, I b) {
        return a + fromInteger(static_cast<long long>(b));
    }
    template <std::integral I>
    friend Currency operator-(Currency a, I b) {
        return a - fromInteger(static_cast<long long>(b));
    }
    template <std::integral I>
    friend Currency operator*(Currency a, I b) {
        return ratio(Wide(a.m_raw) * Wide(b), 1);
    }
    template <std::integral I>
    friend Currency operator*(I a, Currency b) {
        return b * a;
    }
    template <std::integral I>
    friend Currency operator/(Currency a, I b) {
        return ratio(Wide(a.m_raw), Wide(b));
    }
    // With a double the arithmetic is the double's, and the result comes back as Currency the way
    // VB assigns a Double to a Currency variable.
    template <std::floating_point F>
    friend Currency operator+(Currency a, F b) {
        return fromDouble(a.toDouble() + double(b));
    }
    template <std::floating_point F>
    friend Currency operator-(Currency a, F b) {
        return fromDouble(a.toDouble() - double(b));
    }
    template <std::floating_point F>
    friend Currency operator*(Currency a, F b) {
        return fromDouble(a.toDouble() * double(b));
    }
    template <std::floating_point F>
    friend Currency operator/(Currency a, F b) {
        return quotient(a.toDouble(), double(b));
    }

    friend constexpr auto operator<=>(Currency, Currency) = default;
    friend constexpr bool operator==(Currency, Currency) = default;

private:
    // numerator / denominator rounded to a whole count of ten-thousandths, halves to even.
    static Currency ratio(Wide numerator, Wide denominator);
    static Currency quotient(double numerator, double denominator);

    std::int64_t m_raw = 0;
};

// The two rounding rules the system uses, by name. Halves to even: the conversions (CCur, CLng,
// CInt, Round). Halves away from zero: a number mask and the text read back from it.
Currency roundHalfEven(Currency value, int decimals);
Currency roundHalfAwayFromZero(Currency value, int decimals);
double roundHalfEven(double value, int decimals);
double roundHalfAwayFromZero(double value, int decimals);

}  // namespace platform

Q_DECLARE_METATYPE(platform::Currency)
