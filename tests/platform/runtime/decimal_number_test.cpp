#include <gtest/gtest.h>

#include <QString>
#include <limits>

#include "RuntimeTestSupport.h"
#include "platform/runtime/DecimalNumber.h"
#include "platform/runtime/NumberText.h"

using platform::DecimalNumber;
using platform::Rounding;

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
