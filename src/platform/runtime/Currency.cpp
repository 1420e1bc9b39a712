/*
 * Does checked fixed-point arithmetic on a 64-bit count of ten-thousandths and converts it to and
 * from text, doubles, decimals and variants. Text and variants that hold no money go through
 * DecimalNumber and are rounded in fromDecimal; doubles try a shorter path first. Products and
 * quotients of counts meet in ratio, which rounds once, on a 128-bit intermediate. A count that
 * does not fit raises Overflow instead of wrapping.
 */
#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

#include "platform/runtime/Conversions.h"
#include "platform/runtime/DoubleRounding.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/RuntimeErrors.h"

namespace platform {

namespace {

// A static's guard, not std::call_once: every money value made a variant passes here, and the
// guard costs a load once it is done.
void registerConverters() {
    static const bool registered = [] {
        QMetaType::registerConverter<Currency, double>(&Currency::toDouble);
        QMetaType::registerConverter<Currency, QString>(&Currency::toString);
        return true;
    }();
    (void)registered;
}

// An empty optional means the scaled number does not fit in 64 bits. The dereference relies on
// raise not returning.
std::int64_t checkedRaw(std::optional<long long> raw) {
    if (!raw) RuntimeErrors::raise(RuntimeErrors::Overflow);
    return *raw;
}

}  // namespace

Currency Currency::fromInteger(long long units) {
    std::int64_t raw = 0;
    // The largest whole amount that passes is 922337203685477; one unit more no longer fits once
    // multiplied by Scale.
    if (__builtin_mul_overflow(units, Scale, &raw)) RuntimeErrors::raise(RuntimeErrors::Overflow);
    return fromRaw(raw);
}

Currency Currency::fromDecimal(const DecimalNumber &value) {
    // Rounding comes before scaling, so a tie is settled on the decimal digits: 2,00005 gives 2
    // and 2,00015 gives 2,0002.
    return fromRaw(checkedRaw(value.rounded(4, Rounding::HalfEven).toScaled(4)));
}

Currency Currency::fromDouble(double value) {
    if (const auto raw = scaledFromDouble(value, 4)) return fromRaw(*raw);
    // NaN needs the isfinite test, because comparing it with 1e16 is false. The limit is only
    // coarse: a smaller value that still does not fit is caught by checkedRaw in fromDecimal.
    if (!std::isfinite(value) || std::fabs(value) > 1e16) RuntimeErrors::raise(RuntimeErrors::Overflow);
    return fromDecimal(DecimalNumber::fromDouble(value));
}

Currency Currency::parse(const QString &text) {
    const auto number = NumberText::readRegional(text);
    if (!number) RuntimeErrors::raise(RuntimeErrors::TypeMismatch);
    return fromDecimal(*number);
}

Currency Currency::fromVariant(const QVariant &value) {
    if (value.metaType() == QMetaType::fromType<Currency>()) return value.value<Currency>();
    return fromDecimal(toDecimalNumber(value));
}

double Currency::toDouble() const {
    // Counts beyond 2^53, about 900 thousand million units, can lose their last digits here.
    return double(m_raw) / double(Scale);
}

QVariant Currency::toVariant() const {
    registerConverters();
    return QVariant::fromValue(*this);
}

QString Currency::toString() const {
    // As the decimal's plain text: the whole units, then the fraction without its trailing zeros.
    constexpr unsigned long long scale = Scale;
    // Negating in unsigned arithmetic also works for the lowest count, whose positive does not
    // exist in 64 signed bits.
    const unsigned long long magnitude =
        m_raw < 0 ? 0ULL - static_cast<unsigned long long>(m_raw) : static_cast<unsigned long long>(m_raw);
    char text[32];
    char *end = text;
    if (m_raw < 0) *end++ = '-';
    end = std::to_chars(end, std::end(text), magnitude / scale).ptr;
    if (unsigned fraction = unsigned(magnitude % scale); fraction != 0) {
        *end++ = ',';
        // Stops as soon as nothing is left, which drops the trailing zeros but keeps the inner
        // ones: a fraction of 500 writes "0", then "5", and ends as ",05".
        for (unsigned unit = unsigned(scale) / 10; fraction != 0; unit /= 10) {
            *end++ = char('0' + fraction / unit);
            fraction %= unit;
        }
    }
    return QString::fromLatin1(text, end - text);
}

Currency Currency::operator-() const {
    if (m_raw == std::numeric_limits<std::int64_t>::min()) RuntimeErrors::raise(RuntimeErrors::Overflow);
    return fromRaw(-m_raw);
}

Currency &Currency::operator+=(Currency other) {
    if (__builtin_add_overflow(m_raw, other.m_raw, &m_raw)) RuntimeErrors::raise(RuntimeErrors::Overflow);
    return *this;
}

Currency &Currency::operator-=(Currency other) {
    if (__builtin_sub_overflow(m_raw, other.m_raw, &m_raw)) RuntimeErrors::raise(RuntimeErrors::Overflow);
    return *this;
}

Currency operator*(Currency a, Currency b) {
    // The raw product carries the scale twice, so one is divided out: 1,5 * 2,5 is 15000 * 25000 /
    // 10000 = 37500, that is 3,75.
    return Currency::ratio(Currency::Wide(a.m_raw) * b.m_raw, Currency::Scale);
}

Currency operator/(Currency a, Currency b) {
    return Currency::ratio(Currency::Wide(a.m_raw) * Currency::Scale, b.m_raw);
}

Currency Currency::quotient(double numerator, double denominator) {
    // Tested before dividing, since the infinity or NaN would otherwise be reported by fromDouble
    // as an overflow.
    if (denominator == 0) RuntimeErrors::raise(RuntimeErrors::DivisionByZero);
    return fromDouble(numerator / denominator);
}

Currency Currency::ratio(Wide numerator, Wide denominator) {
    if (denominator == 0) RuntimeErrors::raise(RuntimeErrors::DivisionByZero);
    // With a positive denominator the remainder's sign tells which way to move the quotient when
    // rounding.
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    // Most products and quotients fit in 64 bits, where the division is one instruction.
    constexpr std::int64_t widest = std::numeric_limits<std::int64_t>::max();
    if (numerator >= -widest && numerator <= widest && denominator <= widest) {
        const auto n = std::int64_t(numerator);
        const auto d = std::int64_t(denominator);
        std::int64_t quotient = n / d;
        const std::int64_t remainder = n % d;
        const std::int64_t rest = remainder < 0 ? -remainder : remainder;
        // Compares rest with d - rest because doubling rest could overflow. 25/10 is a tie on an
        // even 2 and stays; 35/10 goes from 3 to 4, and -35/10 from -3 to -4.
        if (rest > d - rest || (rest == d - rest && quotient % 2 != 0)) quotient += remainder < 0 ? -1 : 1;
        return fromRaw(quotient);
    }
    Wide quotient = numerator / denominator;
    const Wide remainder = numerator % denominator;  // takes the sign of the numerator
    const Wide twice = (remainder < 0 ? -remainder : remainder) * 2;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += remainder < 0 ? -1 : 1;
    // Checked after rounding, which can itself push the quotient past the limit.
    if (quotient > std::numeric_limits<std::int64_t>::max() ||
        quotient < std::numeric_limits<std::int64_t>::min())
        RuntimeErrors::raise(RuntimeErrors::Overflow);
    return fromRaw(std::int64_t(quotient));
}

namespace {
Currency roundCurrency(Currency value, int decimals, Rounding mode) {
    if (decimals >= 4) return value;
    // Rounding up can leave the range: 922337203685477,5807 to no decimals would need
    // 922337203685478, and raises Overflow.
    return Currency::fromRaw(checkedRaw(value.toDecimal().rounded(decimals, mode).toScaled(4)));
}

double roundDouble(double value, int decimals, Rounding mode) {
    if (!std::isfinite(value)) return value;
    return DecimalNumber::fromDouble(value).rounded(decimals, mode).toDouble();
}
}  // namespace

Currency roundHalfEven(Currency value, int decimals) {
    return roundCurrency(value, decimals, Rounding::HalfEven);
}
Currency roundHalfAwayFromZero(Currency value, int decimals) {
    return roundCurrency(value, decimals, Rounding::HalfAwayFromZero);
}
double roundHalfEven(double value, int decimals) {
    return roundDouble(value, decimals, Rounding::HalfEven);
}
double roundHalfAwayFromZero(double value, int decimals) {
    return roundDouble(value, decimals, Rounding::HalfAwayFromZero);
}

}  // namespace platform
