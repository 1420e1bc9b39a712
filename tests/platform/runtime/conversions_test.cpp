/*
 * Pins down how values turn into numbers, texts, money and booleans under Visual Basic rules with
 * Spanish regional forms. Most tests run a table of inputs through one function and compare the
 * results; failures go through vbErrorNumber, which turns the raised error into its number. Four
 * numbers recur: 5 for an invalid argument, 6 for overflow, 13 for a value of the wrong type and
 * 94 for Null. Halves round to the even neighbour throughout, and ranges are checked on the
 * rounded value.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "RuntimeTestSupport.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"

using namespace platform;

namespace {
// Wraps a literal as a variant holding a string, decoded as UTF-8 so that accented letters
// survive. Plain literals passed directly have a test of their own.
QVariant text(const char *t) {
    return QString::fromUtf8(t);
}
}  // namespace

TEST(Conversions, ValReadsTheLeadingNumberWithAPoint) {
    // Val ignores the regional settings: the comma in "1,5" ends the number, giving 1. Blanks,
    // tabs and line breaks are skipped even between digits, so "\t4\n2" is 42. Four hexadecimal
    // digits are read as a signed 16-bit number, so &HFFFF is -1. D marks an exponent just as E
    // does, and a text that does not start with a number gives 0 and no error.
    struct Case {
        const char *text;
        double expected;
    } cases[] = {
        {"12abc", 12}, {"1,5", 1},   {"1.5", 1.5},   {" 1 2 3", 123}, {"-3.25x", -3.25}, {"", 0},
        {"abc", 0},    {"&H1F", 31}, {"&HFFFF", -1}, {"&O17", 15},    {"1e3", 1000},     {"2D2", 200},
        {".5", 0.5},   {"--5", 0},   {"+7", 7},      {"\t4\n2", 42},  {"CANCEL", 0},     {"30", 30},
    };
    for (const auto &c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << c.text;
    // A number too small for a double quietly becomes 0, while one too large is an overflow.
    EXPECT_DOUBLE_EQ(Val("1e-400"), 0);
    EXPECT_EQ(vbErrorNumber([] { Val("1e400"); }), 6);
}

TEST(Conversions, RegionalNumbersHaveADecimalComma) {
    EXPECT_DOUBLE_EQ(CDbl(text("1,5")), 1.5);
    // The point separates thousands here, the opposite of its role in Val.
    EXPECT_DOUBLE_EQ(CDbl(text("1.521,28")), 1521.28);
    EXPECT_DOUBLE_EQ(CDbl(text(" -2,25 ")), -2.25);
    EXPECT_DOUBLE_EQ(CDbl(QVariant(2.5)), 2.5);
    // True is -1 in Visual Basic, all bits set, and not 1.
    EXPECT_DOUBLE_EQ(CDbl(QVariant(true)), -1);
    // Dates count as days since 30 December 1899 with the time as a fraction: 5 March 2024 is day
    // 45356 and noon adds a half.
    EXPECT_DOUBLE_EQ(CDbl(QVariant(QDateTime(QDate(2024, 3, 5), QTime(12, 0)))), 45356.5);
    EXPECT_FLOAT_EQ(CSng(text("0,1")), 0.1f);
    // An empty text is a text that is not a number, hence 13; only Null gives 94, as the next
    // check shows.
    for (const char *bad : {"", ",", "abc", "05/03/2024", "1,5,"})
        EXPECT_EQ(vbErrorNumber([&] { CDbl(text(bad)); }), 13) << bad;
    EXPECT_EQ(vbErrorNumber([] { CDbl(QVariant()); }), 94);
    EXPECT_EQ(vbErrorNumber([] { CDbl(text("1E400")); }), 6);
}

TEST(Conversions, WholeNumbersRoundHalvesToEven) {
    // Ties go to the even neighbour, so 2,5 gives 2 and 3,5 gives 4, but 2,51 is no tie and gives
    // 3. Texts, doubles and money must all agree on this.
    struct Case {
        QVariant value;
        int expected;
    } cases[] = {
        {text("2,5"), 2},   {text("3,5"), 4},
        {text("-2,5"), -2}, {text("2,51"), 3},
        {2.5, 2},           {3.5, 4},
        {0.5, 0},           {1.5, 2},
        {text("12"), 12},   {Currency::parse("6,5").toVariant(), 6},
        {true, -1},         {text(" 7 "), 7},
    };
    for (const auto &c : cases) EXPECT_EQ(CLng(c.value), c.expected) << c.value.toString().toStdString();
    EXPECT_EQ(CInt(text("32767")), 32767);
    EXPECT_EQ(vbErrorNumber([] { CInt(text("32768")); }), 6);
    // The value lies less than one above the limit, but the tie rounds up to 32768, which no
    // longer fits. Checking the range before rounding, or cutting the decimals off, would miss it.
    EXPECT_EQ(vbErrorNumber([] { CInt(32767.5); }), 6);
    EXPECT_EQ(CLng(text("-2147483648")), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(vbErrorNumber([] { CLng(text("2147483648")); }), 6);
    EXPECT_EQ(vbErrorNumber([] { CLng(text("dos")); }), 13);
    EXPECT_EQ(vbErrorNumber([] { CLng(QVariant()); }), 94);
}

TEST(Conversions, NumbersReadFromEveryStoredTypeAndItsNull) {
    // The doubles sit around the upper limit: 2147483647.4 rounds down and fits, 2147483646.5 goes
    // to the even 2147483646, and 2147483647.5 rounds to 2147483648 and overflows. The 64-bit
    // integers are one inside and one outside the range.
    struct Case {
        QVariant value;
        std::optional<int> expected;  // nothing: overflow
    } cases[] = {
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()},
        {QVariant::fromValue(qlonglong(-5)), -5},
        {QVariant::fromValue(qlonglong(2147483647)), 2147483647},
        {QVariant::fromValue(qlonglong(2147483648LL)), std::nullopt},
        {QVariant::fromValue(qlonglong(-2147483649LL)), std::nullopt},
        {2147483647.4, 2147483647},
        {2147483646.5, 2147483646},
        {2147483647.5, std::nullopt},
        {-0.5, 0},
    };
    for (const auto &c : cases) {
        if (c.expected)
            EXPECT_EQ(CLng(c.value), *c.expected) << c.value.toString().toStdString();
        else
            EXPECT_EQ(vbErrorNumber([&] { CLng(c.value); }), 6) << c.value.toString().toStdString();
    }
    EXPECT_EQ(vbErrorNumber([] { CInt(32768); }), 6);
    EXPECT_EQ(CInt(QVariant::fromValue(qlonglong(-32768))), -32768);
    // Two to the power of 40 is far beyond 32 bits, so this fails if the value passes through an
    // int on its way to the double.
    EXPECT_DOUBLE_EQ(CDbl(QVariant::fromValue(qlonglong(1) << 40)), 1099511627776.0);
    EXPECT_EQ(CStr(QVariant::fromValue(qlonglong(-9))).toStdString(), "-9");
    // A Null that carries its column's type is still Null.
    for (const QMetaType type :
         {QMetaType::fromType<int>(), QMetaType::fromType<qlonglong>(), QMetaType::fromType<double>()}) {
        // A variant built from a type alone is valid yet null, and reading it directly would give
        // 0. Testing only for an invalid variant would therefore let a Null from a database column
        // pass as a zero.
        const QVariant nulo{type};
        EXPECT_EQ(vbErrorNumber([&] { CLng(nulo); }), 94) << type.name();
        EXPECT_EQ(vbErrorNumber([&] { CDbl(nulo); }), 94) << type.name();
        EXPECT_EQ(vbErrorNumber([&] { CStr(nulo); }), 94) << type.name();
    }
}

TEST(Conversions, TakeLiteralTextsAsTheyAreWritten) {
    // These calls pass bare character literals with no variant around them, and must read them by
    // the same regional rules.
    EXPECT_DOUBLE_EQ(CDbl("1,5"), 1.5);
    EXPECT_EQ(CLng("2,5"), 2);
    EXPECT_EQ(CLng("3,5"), 4);
    EXPECT_DOUBLE_EQ(Val("1,5"), 1);
    EXPECT_EQ(CCur("1.521,28"), Currency::parse("1521,28"));
    EXPECT_TRUE(IsNumeric("1.234,5"));
    // The day has to exist in its month: February never has 31 days, and has 29 in 2024 because
    // that is a leap year.
    EXPECT_FALSE(IsDate("31/02/2024"));
    EXPECT_TRUE(IsDate("29/02/2024"));
}

TEST(Conversions, TakeMoneyAsItIs) {
    const Currency half = Currency::parse("2,5");
    EXPECT_EQ(CLng(half), 2);
    EXPECT_EQ(CInt(Currency::parse("3,5")), 4);
    EXPECT_DOUBLE_EQ(CDbl(half), 2.5);
    EXPECT_TRUE(IsNumeric(half));
    EXPECT_FALSE(IsDate(half));
    EXPECT_EQ(CCur(half), half);
    // Storing money in a variant must keep its kind; if it turned into a double, later conversions
    // would lose the exact four decimals.
    const QVariant held = half;
    EXPECT_EQ(variantKind(held), VariantKind::Currency);
}

TEST(Conversions, CCurIsExactAndRoundsHalvesToEven) {
    EXPECT_EQ(CCur(text("1.521,28")), Currency::parse("1521,28"));
    // raw() counts ten-thousandths. 0,00005 is half of one and goes to the even 0, while 0,00015
    // is one and a half and goes to 2. The same amount given as a double has to agree with the
    // text.
    EXPECT_EQ(CCur(text("0,00005")).raw(), 0);
    EXPECT_EQ(CCur(text("0,00015")).raw(), 2);
    EXPECT_EQ(CCur(QVariant(0.00015)).raw(), 2);
    EXPECT_EQ(vbErrorNumber([] { CCur(text("10-5")); }), 13);
}

TEST(Conversions, CStrUsesTheRegionalForms) {
    // Doubles are written with at most 15 significant digits, which is why 0.1 + 0.2 gives 0,3.
    // From 1e15 upwards the exponent form takes over, as it does for 1.5e-5, while 0.0001 is still
    // written plainly. Money loses its final zeros, and a date at midnight is written without its
    // time.
    struct Case {
        QVariant value;
        const char *expected;
    } cases[] = {
        {12.5, "12,5"},
        {0.1 + 0.2, "0,3"},
        {-0.5, "-0,5"},
        {1e20, "1E+20"},
        {1.5e-5, "1,5E-05"},
        {0.0001, "0,0001"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {100.0, "100"},
        {QVariant::fromValue(0.1f), "0,1"},
        {42, "42"},
        {Currency::parse("12,50").toVariant(), "12,5"},
        {true, "Verdadero"},
        {false, "Falso"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05/03/2024"},
        {QDate(2024, 3, 5), "05/03/2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), "05/03/2024 14:07:09"},
        {QTime(9, 5, 3), "09:05:03"},
        {text("O'Brien"), "O'Brien"},
    };
    for (const auto &c : cases) EXPECT_EQ(CStr(c.value).toStdString(), c.expected);
    EXPECT_EQ(CStr(5).toStdString(), "5");
    EXPECT_EQ(CStr(Currency(3)).toStdString(), "3");
    EXPECT_EQ(vbErrorNumber([] { CStr(QVariant()); }), 94);
}

TEST(Conversions, CStrWritesEveryKindOfWholeNumberAsItsDigits) {
    // Covers the limits of each integer width, signed and unsigned. The one-byte types matter
    // most: 200 has to come out as digits and not as the character with that code.
    struct Case {
        QVariant value;
        const char *expected;
    } cases[] = {
        {0, "0"},
        {-7, "-7"},
        {std::numeric_limits<int>::min(), "-2147483648"},
        {QVariant::fromValue(std::numeric_limits<qlonglong>::min()), "-9223372036854775808"},
        {QVariant::fromValue(std::numeric_limits<qlonglong>::max()), "9223372036854775807"},
        {QVariant::fromValue(std::numeric_limits<uint>::max()), "4294967295"},
        {QVariant::fromValue(qulonglong(9223372036854775807ULL)), "9223372036854775807"},
        {QVariant::fromValue(short(-32768)), "-32768"},
        {QVariant::fromValue(ushort(65535)), "65535"},
        {QVariant::fromValue(static_cast<signed char>(-5)), "-5"},
        {QVariant::fromValue(static_cast<unsigned char>(200)), "200"},
        {QVariant::fromValue(-12L), "-12"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(CStr(c.value).toStdString(), c.expected) << c.value.typeName();
        // The same digits the decimal arithmetic writes.
        EXPECT_EQ(CStr(c.value).toStdString(), toDecimalNumber(c.value).plainText(',')) << c.value.typeName();
    }
    // Past the largest signed whole number is an overflow, as it always was.
    EXPECT_EQ(vbErrorNumber([] { CStr(QVariant::fromValue(std::numeric_limits<qulonglong>::max())); }), 6);
}

TEST(Conversions, CBoolReadsNumbersAndBothLanguages) {
    EXPECT_TRUE(CBool(text("Verdadero")));
    EXPECT_TRUE(CBool(text("true")));
    EXPECT_FALSE(CBool(text("Falso")));
    EXPECT_FALSE(CBool(text("0")));
    EXPECT_TRUE(CBool(text("-1")));
    // Anything other than zero is true. Rounding to a whole number first would turn 0.5 into 0 and
    // give false.
    EXPECT_TRUE(CBool(0.5));
    EXPECT_EQ(vbErrorNumber([] { CBool(text("quizás")); }), 13);
}

TEST(Conversions, IsNumericFollowsTheRegionalReading) {
    // A minus sign may follow the number, as in "12-", but may not stand between digits, as in
    // "10-5". A boolean counts as numeric, while a date does not, even though CDbl can convert
    // one. Null gives false and raises no error.
    struct Case {
        QVariant value;
        bool expected;
    } cases[] = {
        {text("1.234,5"), true},
        {text("12"), true},
        {text(" 12 "), true},
        {text("12-"), true},
        {text("1,5E3"), true},
        {text(""), false},
        {text(" "), false},
        {text("abc"), false},
        {text("10-5"), false},
        {text("1,2,3"), false},
        {text("12a"), false},
        {text("$"), false},
        {3.5, true},
        {true, true},
        {QVariant(), false},
        {QDate(2024, 1, 1), false},
    };
    for (const auto &c : cases) EXPECT_EQ(IsNumeric(c.value), c.expected) << c.value.toString().toStdString();
}

TEST(Conversions, IntFixAndRound) {
    // Int goes down to the next whole number and Fix cuts towards zero, so they differ only for
    // negative values with decimals: -2.5 gives -3 and -2.
    EXPECT_DOUBLE_EQ(Int(-2.5), -3);
    EXPECT_DOUBLE_EQ(Fix(-2.5), -2);
    EXPECT_DOUBLE_EQ(Int(2.7), 2);
    EXPECT_EQ(Int(Currency::parse("-2,5")), Currency(-3));
    EXPECT_EQ(Fix(Currency::parse("-2,5")), Currency(-2));
    EXPECT_EQ(Int(Currency::parse("2,9999")), Currency(2));
    // The lowest amount is -922337203685477.5808. Going down to the next whole number gives
    // -922337203685478, which money cannot hold.
    EXPECT_EQ(vbErrorNumber([] { Int(Currency::fromRaw(std::numeric_limits<std::int64_t>::min())); }), 6);
    EXPECT_DOUBLE_EQ(Round(2.5), 2);
    EXPECT_DOUBLE_EQ(Round(3.5), 4);
    // 10.125 is a tie and keeps the even 2, giving 10.12; 10.135 moves up to the even 4, giving
    // 10.14. The sign makes no difference, and money follows the same rule.
    EXPECT_DOUBLE_EQ(Round(10.125, 2), 10.12);
    EXPECT_DOUBLE_EQ(Round(10.135, 2), 10.14);
    EXPECT_DOUBLE_EQ(Round(-10.125, 2), -10.12);
    EXPECT_EQ(Round(Currency::parse("12,125"), 2), Currency::parse("12,12"));
    EXPECT_EQ(Round(Currency::parse("12,135"), 2), Currency::parse("12,14"));
    EXPECT_EQ(vbErrorNumber([] { Round(1.5, -1); }), 5);
}
