/*
 * Checks three pure helpers for sample data: turning centavos into a currency value, completing a
 * tax number with its check digit, and integer division with rounding. The tests share no state,
 * and the tables print the failing input.
 */
#include "demo/DemoRows.h"

#include <gtest/gtest.h>
#include <cmath>
#include <stdexcept>

namespace {

TEST(DemoRows, AmountsAreBoundAsTheDatabaseLayerCarriesMoney) {
    // Rounding absorbs the binary error of a double, since 12825.55 has no exact form.
    for (qint64 centavos : {0LL, 1LL, 1282555LL, -1050LL, 99999999999LL})
        EXPECT_EQ(std::llround(demo::importe(centavos).toDouble() * 100), centavos) << centavos;
}

TEST(DemoRows, CuitGetsItsCheckDigit) {
    struct Case {
        const char *digits;
        const char *expected;
    } cases[] = {
        {"2012345678", "20-12345678-6"},
        {"3071045823", "30-71045823-1"},
        {"2729876543", "27-29876543-3"},
        {"3050012345", "30-50012345-8"},
    };
    for (const Case &c : cases) EXPECT_EQ(demo::cuit(c.digits), c.expected) << c.digits;
}

TEST(DemoRows, CuitWithoutAPossibleCheckDigitOrOfTheWrongLengthIsRefused) {
    // 20-00000001: the weighted sum 5*2 + 2*1 = 12 leaves 1, so the digit would be 10.
    EXPECT_THROW(demo::cuit("2000000001"), std::invalid_argument);
    EXPECT_THROW(demo::cuit("201234567"), std::invalid_argument);
}

TEST(DemoRows, DivisionRoundsHalvesAwayFromZero) {
    struct Case {
        // Plain integer division would give -1 for -15/10; -1.5 must become -2, while -1.4 stays
        // -1.
        qint64 num, den, expected;
    } cases[] = {{5, 10, 1},    {4, 10, 0},    {15, 10, 2},          {-5, 10, -1},
                 {-15, 10, -2}, {-14, 10, -1}, {1234500, 1000, 1235}};
    for (const Case &c : cases)
        EXPECT_EQ(demo::dividirRedondeando(c.num, c.den), c.expected) << c.num << "/" << c.den;
}

}  // namespace
