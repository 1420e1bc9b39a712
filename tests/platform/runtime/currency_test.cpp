#include <gtest/gtest.h>

#include <limits>

#include "RuntimeTestSupport.h"
#include "platform/runtime/Currency.h"

using platform::Currency;

namespace {
Currency cur(const char *text) {
    return Currency::parse(QString::fromUtf8(text));
}
}  // namespace

TEST(Currency, ParsesRegionalTextExactly) {
    struct Case {
        const char *text;
        std::int64_t raw;
    } cases[] = {
        {"1.521,28", 15212800},
        {"1521,28", 15212800},
        {"  -12,5 ", -125000},
        {"12-", -120000},
        {"+7", 70000},
        {"10.5", 1050000},
        {"0,00005", 0},
        {"0,00015", 2},
        {"0,000250001", 3},
        {"$ 3,5", 35000},
        {"1,5E3", 15000000},
        {"&H10", 160000},
        {"922.337.203.685.477,5807", std::numeric_limits<std::int64_t>::max()},
        {"-922337203685477,5808", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto &c : cases) EXPECT_EQ(cur(c.text).raw(), c.raw) << c.text;
}

TEST(Currency, TextThatIsNoNumberIsATypeMismatchAndTooBigAnOverflow) {
    for (const char *text : {"", " ", "abc", "10-5", "1,2,3", ",", "1,5.3", "--1", "12a", ".5"})
        EXPECT_EQ(vbErrorNumber([&] { cur(text); }), 13) << text;
    EXPECT_EQ(vbErrorNumber([] { cur("922337203685477,5808"); }), 6);
    EXPECT_EQ(vbErrorNumber([] { cur("1E20"); }), 6);
}

TEST(Currency, FromDoubleRoundsHalvesToEvenAtTheFourthDecimal) {
    struct Case {
        double value;
        std::int64_t raw;
    } cases[] = {{0.00005, 0},          {0.00015, 2},    {0.00025, 2},      {-0.00015, -2},
                 {78.74015748, 787402}, {1.0 / 3, 3333}, {0.1 + 0.2, 3000}, {1e11 + 0.5, 1000000000005000},
                 {-2.5, -25000}};
    for (const auto &c : cases) EXPECT_EQ(Currency::fromDouble(c.value).raw(), c.raw) << c.value;
    EXPECT_EQ(vbErrorNumber([] { Currency::fromDouble(1e16); }), 6);
    EXPECT_EQ(vbErrorNumber([] { Currency::fromDouble(std::numeric_limits<double>::quiet_NaN()); }), 6);
}

TEST(Currency, ProductsAndQuotientsRoundToFourDecimalsHalvesToEven) {
    EXPECT_EQ(cur("100") * cur("1,21"), cur("121"));
    EXPECT_EQ(cur("0,0001") * cur("0,5"), cur("0"));       // 0,00005 -> 0
    EXPECT_EQ(cur("0,0003") * cur("0,5"), cur("0,0002"));  // 0,00015 -> 0,0002
    EXPECT_EQ(cur("-0,0003") * cur("0,5"), cur("-0,0002"));
    EXPECT_EQ(cur("3") * cur("12,5"), cur("37,5"));
    EXPECT_EQ(cur("100") / cur("1,27"), cur("78,7402"));
    EXPECT_EQ(cur("1") / 3, cur("0,3333"));
    EXPECT_EQ(cur("2") / 3, cur("0,6667"));
    EXPECT_EQ(cur("-2") / 3, cur("-0,6667"));
    EXPECT_EQ(cur("0,0001") / 2, cur("0"));
    EXPECT_EQ(cur("0,0003") / 2, cur("0,0002"));
    EXPECT_EQ(cur("12,5") * 3, cur("37,5"));
    EXPECT_EQ(3 * cur("12,5"), cur("37,5"));
    EXPECT_EQ(cur("100") * 1.5, cur("150"));
    EXPECT_EQ(cur("200") - cur("20") + 10, cur("190"));
    EXPECT_EQ(vbErrorNumber([] { (void)(cur("1") / Currency(0)); }), 11);
    EXPECT_EQ(vbErrorNumber([] { (void)(cur("1") / 0); }), 11);
    EXPECT_EQ(vbErrorNumber([] { (void)(cur("1") / 0.0); }), 11);
}

TEST(Currency, ProductsPastSixtyFourBitsRoundAsThoseWithin) {
    // 46116860184273,87905 and 0,00015: a half goes to the even last digit either way.
    EXPECT_EQ(cur("92233720368547,7581") * cur("0,5"), cur("46116860184273,879"));
    EXPECT_EQ(cur("92233720368547,7583") * cur("0,5"), cur("46116860184273,8792"));
    EXPECT_EQ(cur("-92233720368547,7583") * cur("0,5"), cur("-46116860184273,8792"));
    EXPECT_EQ(cur("100000000") * cur("100000"), cur("10000000000000"));
    EXPECT_EQ(cur("0,0003") * cur("0,5"), cur("0,0002"));
}

TEST(Currency, TextIsTheDecimalsPlainText) {
    const std::int64_t raws[] = {0,
                                 1,
                                 -1,
                                 5,
                                 10,
                                 100,
                                 1000,
                                 10000,
                                 -10000,
                                 10001,
                                 -5000,
                                 28000,
                                 123456789,
                                 -1234567,
                                 std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min()};
    for (const std::int64_t raw : raws) {
        const Currency c = Currency::fromRaw(raw);
        EXPECT_EQ(c.toString(), QString::fromStdString(c.toDecimal().plainText(','))) << raw;
    }
    EXPECT_EQ(Currency::fromRaw(std::numeric_limits<std::int64_t>::min()).toString(),
              "-922337203685477,5808");
    EXPECT_EQ(cur("0,0005").toString(), "0,0005");
    EXPECT_EQ(cur("-12,3").toString(), "-12,3");
}

TEST(Currency, ArithmeticBeyondTheRangeIsAnOverflow) {
    const Currency top = Currency::fromRaw(std::numeric_limits<std::int64_t>::max());
    const Currency bottom = Currency::fromRaw(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(vbErrorNumber([&] { (void)(top + cur("0,0001")); }), 6);
    EXPECT_EQ(vbErrorNumber([&] { (void)(bottom - cur("0,0001")); }), 6);
    EXPECT_EQ(vbErrorNumber([&] { (void)(-bottom); }), 6);
    EXPECT_EQ(vbErrorNumber([&] { (void)(top * 2); }), 6);
    EXPECT_EQ(vbErrorNumber([&] { (void)(cur("100000000000") * cur("100000")); }), 6);
    EXPECT_EQ(vbErrorNumber([] { Currency::fromInteger(1000000000000000LL); }), 6);
    EXPECT_EQ(top - cur("0,5807"), cur("922337203685477"));
    EXPECT_EQ(top / cur("1"), top);
}

TEST(Currency, ComparesAndConvertsToTextAndDouble) {
    EXPECT_LT(cur("-0,0001"), Currency(0));
    EXPECT_TRUE(cur("5") == 5);
    EXPECT_TRUE(cur("0,0001") > 0);
    EXPECT_TRUE(cur("-3") <= -3);
    EXPECT_GT(cur("1,0001"), Currency(1));
    EXPECT_EQ(cur("1521,2800").toString(), "1521,28");
    EXPECT_EQ(cur("-0,5").toString(), "-0,5");
    EXPECT_EQ(cur("100").toString(), "100");
    EXPECT_DOUBLE_EQ(cur("1521,28").toDouble(), 1521.28);
}

TEST(Currency, RoundsBothWaysAtHalves) {
    for (const auto &c : halfRoundingCases()) {
        EXPECT_EQ(platform::roundHalfEven(cur(c.value), c.decimals), cur(c.halfEven)) << c.value;
        EXPECT_EQ(platform::roundHalfAwayFromZero(cur(c.value), c.decimals), cur(c.halfAwayFromZero))
            << c.value;
    }
}

TEST(Currency, DoublesRoundOnTheirShownDigits) {
    // 10,135 is stored as 10,13499999...; it still rounds as the 10,135 a user typed.
    EXPECT_DOUBLE_EQ(platform::roundHalfEven(10.125, 2), 10.12);
    EXPECT_DOUBLE_EQ(platform::roundHalfEven(10.135, 2), 10.14);
    EXPECT_DOUBLE_EQ(platform::roundHalfAwayFromZero(2.675, 2), 2.68);
    EXPECT_DOUBLE_EQ(platform::roundHalfAwayFromZero(-0.125, 2), -0.13);
    EXPECT_DOUBLE_EQ(platform::roundHalfEven(-0.125, 2), -0.12);
}

TEST(Currency, TravelsInAQVariant) {
    const QVariant v = cur("12,5").toVariant();
    EXPECT_EQ(Currency::fromVariant(v), cur("12,5"));
    EXPECT_DOUBLE_EQ(v.toDouble(), 12.5);
    EXPECT_EQ(v.toString(), "12,5");
    EXPECT_EQ(Currency::fromVariant(QVariant(2.5)), cur("2,5"));
    EXPECT_EQ(Currency::fromVariant(QVariant(7)), Currency(7));
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("1.234,5"))), cur("1234,5"));
    EXPECT_EQ(Currency::fromVariant(QVariant(true)), Currency(-1));
    EXPECT_EQ(vbErrorNumber([] { Currency::fromVariant(QVariant()); }), 94);
    EXPECT_EQ(vbErrorNumber([] { Currency::fromVariant(QVariant(QStringLiteral("x"))); }), 13);
}
