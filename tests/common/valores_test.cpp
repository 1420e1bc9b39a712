/*
 * Checks how values become regional text, which default replaces a Null or a text that is no
 * number, how tax is added to and taken out of an amount, and how the display masks follow the
 * decimal counts. Amounts are Currency, whose raw form counts ten-thousandths. The decimal counts
 * are shared state that outlives a call, so the mask test sets them first and sets them again at
 * its end.
 */
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonDecimales.h"
#include "common/fnGeneralesImportes.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

#include <gtest/gtest.h>
#include <QDate>

using namespace basFuncionesCompartidas;
using platform::Currency;

TEST(NullDefault, GivesTheValueOrTheDefaultAsRegionalTextWithoutInvalidCharacters) {
    // The default goes through the same conversion as the value: "<sin dato>" comes out as "_sin
    // dato_". Numbers take a decimal comma but no thousands point, and raw 15212800 is 1521,28.
    const std::tuple<QVariant, QVariant, const char *> cases[] = {
        {QVariant(), QVariant(""), ""},
        {QVariant(), QVariant(1), "1"},
        {QVariant(), QVariant(0), "0"},
        {QVariant(12.5), QVariant(0), "12,5"},
        {QVariant(1234567.25), QVariant(0), "1234567,25"},
        {QVariant("O'Brien"), QVariant(""), "O_Brien"},
        {QVariant("a<b>|'c"), QVariant(""), "a_b___c"},
        {QVariant(), QVariant("<sin dato>"), "_sin dato_"},
        {QVariant(QDate(2024, 3, 5)), QVariant(""), "05/03/2024"},
        {Currency::fromRaw(15212800).toVariant(), QVariant(0), "1521,28"},
        {QVariant(42), QVariant(""), "42"},
        {QVariant(), QVariant(), ""},  // a Null default cannot be converted: empty
        {QVariant(QStringLiteral("sin cambios")), QVariant(0), "sin cambios"},
        {QVariant(), QVariant(QStringLiteral("a|b")), "a_b"},
        {QVariant(QString()), QVariant("x"), ""},  // an empty text is a value, not Null
        {QVariant(QByteArray("a'b")), QVariant(""), "a_b"},
    };
    for (const auto &[valor, porDefecto, texto] : cases)
        EXPECT_EQ(NullDefault(valor, porDefecto), QString::fromUtf8(texto)) << texto;
}

TEST(NumericDefault, KeepsANumericValueUnconverted) {
    EXPECT_EQ(NumericDefault(QVariant(""), QVariant(0)), QVariant(0));
    // A text that reads as a number in regional form is handed back as the same text, thousands
    // point included; an empty or other text takes the default.
    EXPECT_EQ(NumericDefault(QVariant("1.234,5"), QVariant(0)), QVariant("1.234,5"));
    EXPECT_EQ(NumericDefault(QVariant("abc"), QVariant(7)), QVariant(7));
    EXPECT_EQ(NumericDefault(QVariant(), QVariant(7)), QVariant(7));
    EXPECT_EQ(NumericDefault(QVariant(3.5), QVariant(7)), QVariant(3.5));
}

TEST(ImporteConIVA, MultipliesByTheFactor) {
    // Whole numbers are plain percentages, and fromRaw(105000) is 10,5 %: 100 times 1,105 gives
    // 110,5, which is raw 1105000.
    const std::pair<Currency, Currency> cases[] = {
        {21, 121}, {Currency::fromRaw(105000), Currency::fromRaw(1105000)},
        {5, 105},  {Currency::fromRaw(25000), Currency::fromRaw(1025000)},
        {0, 100},
    };
    for (const auto &[alicuota, resultado] : cases)
        EXPECT_EQ(fnGenerales::ImporteConIVA(100, alicuota), resultado) << alicuota.toString().toStdString();
}

TEST(ImporteSinIVA, DividesByTheFactorToFourDecimals) {
    EXPECT_EQ(fnGenerales::ImporteSinIVA(121, 21), Currency(100));
    // 100 divided by 1,27 is 78,74015..., kept as 78,7402.
    EXPECT_EQ(fnGenerales::ImporteSinIVA(100, 27).raw(), 787402);
    EXPECT_EQ(fnGenerales::ImporteSinIVA(Currency::fromRaw(1105000), Currency::fromRaw(105000)),
              Currency(100));
    EXPECT_EQ(fnGenerales::ImporteSinIVA(100, 0), Currency(100));
    // The factor is held to four decimals: 10,555 % gives 1,1056 (halves to even).
    EXPECT_EQ(fnGenerales::ImporteConIVA(10000, Currency::fromRaw(105550)), Currency(11056));
}

TEST(Mascaras, ShowQuantitiesAndPricesAsTheCountsSay) {
    basVornCommon::EstablecerDecimales(0, 0, 2, 2);
    EXPECT_EQ(platform::Format(QVariant(1234), basVornCommon::FormatoCantidad()), "1234");
    EXPECT_EQ(platform::Format(QVariant(0), basVornCommon::FormatoCantidad()), "");
    // Without decimals the price mask still ends in its decimal comma, while the quantity mask has
    // no separators and shows zero as nothing.
    EXPECT_EQ(platform::Format(QVariant(1234), basVornCommon::FormatoPrecio()), "1.234,");
    EXPECT_EQ(platform::Format(QVariant(1234.5), basVornCommon::FormatoGeneral()), "1.234,50");
    // 0,375 is exact in binary, so this rounds a true half.
    EXPECT_EQ(platform::Format(QVariant(0.375), basVornCommon::FormatoGeneral()), "0,38");
    // The counts stay set after the test, so they are put at two for whatever runs next in the
    // process.
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
}
