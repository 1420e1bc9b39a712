#include <gtest/gtest.h>

#include <QString>
#include <limits>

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
        {123456789012.3456, "123456789012,3456"},  // beyond 1e11 the shortest exact text
        {1e20, "100000000000000000000"},
        {-2.5, "-2,5"},
    };
    for (const auto &c : cases) EXPECT_EQ(plain(DecimalNumber::fromDouble(c.value)), c.expected) << c.value;
}

TEST(DecimalNumber, RoundsEitherWayOnlyAtExactHalves) {
    struct Case {
        const char *value;
        int decimals;
        const char *even;
        const char *away;
    } cases[] = {
        {"0,125", 2, "0,12", "0,13"},
        {"0,375", 2, "0,38", "0,38"},
        {"0,12500001", 2, "0,13", "0,13"},
        {"-0,125", 2, "-0,12", "-0,13"},
        {"999,995", 2, "1000", "1000"},
        {"0,5", 0, "0", "1"},
        {"1,5", 0, "2", "2"},
        {"-0,4", 0, "0", "0"},
        {"1250", -2, "1200", "1300"},
        {"7", 3, "7", "7"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(plain(read(c.value).rounded(c.decimals, Rounding::HalfEven)), c.even) << c.value;
        EXPECT_EQ(plain(read(c.value).rounded(c.decimals, Rounding::HalfAwayFromZero)), c.away) << c.value;
    }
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
