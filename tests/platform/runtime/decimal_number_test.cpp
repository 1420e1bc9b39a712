#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <limits>
#include <random>

#include "RuntimeTestSupport.h"
#include "platform/runtime/DecimalNumber.h"
#include "platform/runtime/DoubleRounding.h"
#include "platform/runtime/NumberText.h"

using platform::DecimalNumber;
using platform::Rounding;
using platform::scaledFromDouble;

namespace {
std::string plain(const DecimalNumber &d) {
    return d.plainText(',');
}
DecimalNumber read(const char *text) {
    return *platform::NumberText::readRegional(QString::fromUtf8(text));
}
}  // namespace

TEST(DecimalNumber, DoublesKeepTheDigitsTheyShow) {
    struct Case {
        double value;
        const char *expected;
    } cases[] = {
        {0.1 + 0.2, "0,3"},
        {10.135, "10,135"},
        {1.0 / 3, "0,333333333333333"},
        {-0.0, "0"},
        {1e-7, "0,0000001"},
        {123456789012.3456, "123456789012,3456"},  // from 1e10 the shortest exact text
        {1e20, "100000000000000000000"},
        {9999999999.99995, "9999999999,99995"},
        {-2.5, "-2,5"},
    };
    for (const auto &c : cases) EXPECT_EQ(plain(DecimalNumber::fromDouble(c.value)), c.expected) << c.value;
}

TEST(DecimalNumber, RoundsEitherWayOnlyAtExactHalves) {
    for (const auto &c : halfRoundingCases()) {
        EXPECT_EQ(plain(read(c.value).rounded(c.decimals, Rounding::HalfEven)), c.halfEven) << c.value;
        EXPECT_EQ(plain(read(c.value).rounded(c.decimals, Rounding::HalfAwayFromZero)), c.halfAwayFromZero)
            << c.value;
    }
    // Digits beyond the half make it more than a half, whichever the rule.
    EXPECT_EQ(plain(read("0,12500001").rounded(2, Rounding::HalfEven)), "0,13");
}

TEST(DecimalNumber, ShiftsAndScalesWithinTheLimits) {
    EXPECT_EQ(plain(read("12,5").shifted(2)), "1250");
    EXPECT_EQ(plain(read("12,5").shifted(-3)), "0,0125");
    EXPECT_EQ(read("0,05").magnitude(), -2);
    EXPECT_EQ(read("120").magnitude(), 2);
    EXPECT_EQ(read("-1,2345").toScaled(4), -12345);
    EXPECT_EQ(read("1,23456").toScaled(4), std::nullopt);
    EXPECT_EQ(read("9223372036854775807").toScaled(0), std::numeric_limits<long long>::max());
    EXPECT_EQ(read("-9223372036854775808").toScaled(0), std::numeric_limits<long long>::min());
    EXPECT_EQ(read("9223372036854775808").toScaled(0), std::nullopt);
    EXPECT_EQ(DecimalNumber::fromScaled(std::numeric_limits<long long>::min(), 4).plainText('.'),
              "-922337203685477.5808");
    EXPECT_DOUBLE_EQ(read("1.521,28").toDouble(), 1521.28);
}

// The quick rounding of a double gives what rounding its digits gives: at halves of each place
// (which its fifteen digits make exact), at the edges of the range and of the quick way, and over
// many amounts with binary noise.
TEST(DecimalNumber, ScaledFromDoubleMatchesRoundingItsDigits) {
    const auto slow = [](double value, int decimals) {
        return DecimalNumber::fromDouble(value).rounded(decimals, Rounding::HalfEven).toScaled(decimals);
    };
    const auto check = [&](double value) {
        for (int decimals = 0; decimals <= 4; ++decimals) {
            const auto quick = scaledFromDouble(value, decimals);
            if (!(std::fabs(value) < 1e10)) {
                EXPECT_FALSE(quick) << value;
                continue;
            }
            ASSERT_TRUE(quick) << value;
            EXPECT_EQ(*quick, *slow(value, decimals)) << value << " a " << decimals << " decimales";
        }
    };
    for (const double v : {0.0,
                           -0.0,
                           0.5,
                           1.5,
                           2.5,
                           -2.5,
                           0.00005,
                           0.00015,
                           -0.00025,
                           0.12345,
                           12.34565,
                           0.1 + 0.2,
                           1.0 / 3,
                           -2.0 / 3,
                           9999999999.99995,
                           9999999999.9999,
                           -9999999999.99999,
                           1e10,
                           -1e10,
                           1e-5,
                           1e-17,
                           4.9e-324,
                           1234567.5,
                           99999.99995,
                           0.99995})
        check(v);
    check(std::numeric_limits<double>::infinity());
    check(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(scaledFromDouble(1.5, 5));
    std::mt19937_64 random(7);
    std::uniform_int_distribution<long long> units(-999999999999999, 999999999999999);
    std::uniform_int_distribution<int> places(0, 16);
    for (int i = 0; i < 50000; ++i) {
        const double v = double(units(random)) / std::pow(10.0, places(random));
        check(v);
        check(std::nextafter(v, 1e300));
    }
}
