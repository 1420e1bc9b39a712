/*
 * Checks two results a voucher line depends on: its VAT rate with the kind letter, and the amount
 * of a grid row. Both tests run a table of cases through a grabacion function and compare Currency
 * values exactly, printing the case that fails. The first passes everything as arguments; the
 * second also depends on decimals set outside the call, so it sets them anew for each row.
 */
#include "common/basVornCommonDecimales.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "vouchers/ValoresDeLinea.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;

Currency monto(const char *texto) {
    return platform::CCur(QString::fromUtf8(texto));
}

TEST(ValoresDeLinea, TheRateAndKindOfALineFollowItsSideLetterAndSwitch) {
    // The two sides carry different rates and letters, so a swapped side fails both checks. Letter
    // E or the switch off gives zero and no letter even for types 0 and 1, which otherwise take a
    // rate.
    struct Caso {
        int tipo;
        const char *letra;
        bool calculaIVA;
        const char *alicuota;
        const char *gne;
    };
    // Sale side 21 % "G", purchase side 10,5 % "E".
    const Caso casos[] = {
        {1, "A", true, "21", "G"},   {2, "B", true, "21", "G"},    {3, "A", true, "21", "G"},
        {11, "R", true, "21", "G"},  {0, "A", true, "10,5", "E"},  {6, "A", true, "10,5", "E"},
        {7, "A", true, "10,5", "E"}, {16, "R", true, "10,5", "E"}, {5, "X", true, "0", ""},
        {4, "A", true, "0", ""},     {10, "A", true, "0", ""},     {13, "X", true, "0", ""},
        {1, "E", true, "0", ""},     {0, "E", true, "0", ""},      {1, "A", false, "0", ""},
    };
    for (const Caso &c : casos) {
        const grabacion::IvaDeLinea iva = grabacion::IvaDeLaLinea(
            c.tipo, QString::fromLatin1(c.letra), c.calculaIVA, Currency(21), "G", monto("10,5"), "E");
        EXPECT_EQ(iva.Alic_IVA, monto(c.alicuota)) << c.tipo << c.letra;
        EXPECT_EQ(iva.GNE, QString::fromLatin1(c.gne)) << c.tipo << c.letra;
    }
}

TEST(ValoresDeLinea, AGridRowsAmountRoundsPriceAndQuantityFirst) {
    mMainTramvale::ReiniciarSesion();
    struct Caso {
        short decimales;
        const char *precio, *cantidad, *bonificacion, *importe;
    };
    // 0,125 giving 0,13 and 10,5 giving 11 pin halves going up, not to the even digit. 100 × 2,5 =
    // 250, less 31,25, is 218,75.
    const Caso casos[] = {
        {2, "10,555", "3", "10", "28,51"},  // 10,56 × 3 = 31,68, less 3,168
        {2, "10", "3", "0", "30"},           {2, "0,125", "1", "0", "0,13"},
        {2, "100", "2,5", "12,5", "218,75"}, {0, "10,5", "2,4", "0", "22"},  // 11 × 2
    };
    for (const Caso &c : casos) {
        basVornCommon::EstablecerDecimales(c.decimales, c.decimales, c.decimales, c.decimales);
        EXPECT_EQ(grabacion::ImporteDeRenglon(monto(c.precio), monto(c.cantidad), monto(c.bonificacion)),
                  monto(c.importe))
            << c.precio << " × " << c.cantidad;
    }
    mMainTramvale::ReiniciarSesion();
}

}  // namespace
