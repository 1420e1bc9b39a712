/*
 * Checks the arithmetic of chained percentages, of the factor left after a discount and of a
 * discount and surcharge on an amount. A chain such as "10+5" applies each part to what the
 * earlier ones left, whereas `AplicarDescuentoRecargo` takes both percentages on the original
 * amount. Rounding there depends on decimals held as shared state, which the tests set before
 * calling.
 */
#include "common/basFuncionesCompartidasADOPorcentajes.h"
#include "common/basVornCommonDecimales.h"
#include "common/mMainTramvaleDescuentos.h"

#include <gtest/gtest.h>

using basFuncionesCompartidasADO::PorcentajeEncadenado;
using platform::Currency;

struct EncadenadoCase {
    const char *texto;
    double descuento;
    double recargo;
};

// "10+5" as a discount leaves 0.9 * 0.95 = 0.855, hence 14.5; as a surcharge it gives 1.1 * 1.05 =
// 1.155, hence 15.5. A negative part works the other way: "50+-20" leaves 0.5 * 1.2 = 0.6, a
// discount of 40.
TEST(PorcentajeEncadenado, CombinesThePartsInTheOrderWritten) {
    const EncadenadoCase cases[] = {
        {"10+5", 14.5, 15.5}, {"20", 20, 20},           {"100+50", 100, 200}, {" 10 + 5 ", 14.5, 15.5},
        {"10,5", 10.5, 10.5}, {"10.5", 105, 105},  // the point groups thousands
        {"-10", -10, -10},    {"10+10+10", 27.1, 33.1}, {"50+-20", 40, 20},   {"0", 0, 0},
    };
    for (const EncadenadoCase &c : cases) {
        EXPECT_NEAR(PorcentajeEncadenado(c.texto, false), c.descuento, 1e-9) << c.texto;
        EXPECT_NEAR(PorcentajeEncadenado(c.texto, true), c.recargo, 1e-9) << c.texto;
    }
}

// One bad part voids the whole chain: "10+abc" gives 0, not 10. Only a plus sign separates parts,
// so "10-5" is no chain, and "1e400" exceeds the range of a double.
TEST(PorcentajeEncadenado, AnythingThatIsNotAChainOfNumbersGivesZero) {
    for (const char *texto : {"", "   ", "+10", "10+", "10++5", "10+abc", "10-5", "x", "1e400"}) {
        EXPECT_EQ(PorcentajeEncadenado(texto, false), 0) << texto;
        EXPECT_EQ(PorcentajeEncadenado(texto, true), 0) << texto;
    }
}

TEST(PorcentajeEncadenado, PartsAreReadToFourDecimalsExceptTheLastOfADiscount) {
    // 12,34567 as money is 12,3457.
    EXPECT_NEAR(PorcentajeEncadenado("12,34567", true), 12.3457, 1e-12);
    EXPECT_NEAR(PorcentajeEncadenado("12,34567", false), 12.34567, 1e-12);
    // Adding "+0" changes nothing in the sum but makes the first part no longer the last, so it is
    // now rounded to four decimals.
    EXPECT_NEAR(PorcentajeEncadenado("12,34567+0", false), 12.3457, 1e-12);
}

TEST(FactorDescuento, IsWhatRemainsPerUnit) {
    EXPECT_DOUBLE_EQ(basFuncionesCompartidasADO::FactorDescuento(10), 0.9);
    EXPECT_DOUBLE_EQ(basFuncionesCompartidasADO::FactorDescuento(-5), 1.05);
    EXPECT_DOUBLE_EQ(basFuncionesCompartidasADO::FactorDescuento(100), 0);
}

struct DescuentoCase {
    Currency importe, descuento, recargo;
    int redondear;
    Currency resultado;
};

TEST(AplicarDescuentoRecargo, TakesBothPercentagesOnTheAmountAndRoundsToTheGeneralMask) {
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    // Raw values count ten-thousandths, so 125000 is 12.5.
    const Currency tresConMedio = Currency::fromRaw(125000);  // 12,5
    // 200 with 10 and 5 gives 200 - 20 + 10 = 190; chaining would give 189. The percentage amount
    // is rounded, not the result: 0.375 becomes 0.38 and 3 - 0.38 = 2.62, while rounding 2.625
    // would give 2.63. The -1 case rounds just as 1 does.
    const DescuentoCase cases[] = {
        {200, 10, 5, 0, 190},
        {200, 10, 5, 1, 190},
        {3, tresConMedio, 0, 1, Currency::fromRaw(26200)},  // 0,375 shown as 0,38
        {3, tresConMedio, 0, 0, Currency::fromRaw(26250)},
        {3, 0, tresConMedio, 1, Currency::fromRaw(33800)},
        {3, 0, tresConMedio, -1, Currency::fromRaw(33800)},
        {0, 10, 5, 1, 0},
        {Currency::fromRaw(-30000), tresConMedio, 0, 1, Currency::fromRaw(-26200)},
    };
    for (const DescuentoCase &c : cases)
        EXPECT_EQ(
            mMainTramvale::AplicarDescuentoRecargo(c.importe, c.descuento, c.recargo, c.redondear).raw(),
            c.resultado.raw())
            << c.importe.toString().toStdString() << " " << c.descuento.toString().toStdString();
}

TEST(AplicarDescuentoRecargo, RoundsToTheDecimalsOfTheGeneralMask) {
    basVornCommon::EstablecerDecimales(2, 2, 0, 2);
    // 3 - 0,375 rounds the discount to 0 and leaves 3.
    EXPECT_EQ(mMainTramvale::AplicarDescuentoRecargo(3, Currency::fromRaw(125000), 0, 1), Currency(3));
    // The decimals outlive the test, so they go back to two for whatever runs next in the process.
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
}
