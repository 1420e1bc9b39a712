/*
 * Checks the unit price that PrecioPorLetra::Precio gives through its two inputs, UnaFila and
 * DosFilas. Each case fills one struct with price, rate, letter and flags, and compares the
 * Currency result exactly, so the expected texts also fix the rounding to four decimals. No
 * database is involved.
 */
#include "generation/PrecioPorLetra.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;

Currency monto(const char *texto) {
    return Currency::parse(QString::fromUtf8(texto));
}

TEST(PrecioPorLetra, OneRowPathByOriginListAnalysisAndLetter) {
    // P = 121 at 21 %: SinIVA 100, ConIVA 146,41.
    const struct {
        // The analysis flag changes the result for X: on a delivery note whose price includes VAT,
        // X keeps 121 without it and drops to 121 / 1,21 = 100 with it.
        bool remito, conIva, analisis;
        const char *letra;
        // Keeps the price untouched in both cases that set it: B on a net price stays at 121
        // instead of 146,41, and C on a price with VAT stays at 121 instead of 100.
        bool presupuestoConIva;
        const char *precio;
    } casos[] = {
        {false, false, false, "A", false, "121"},    {false, false, false, "B", false, "146,41"},
        {false, false, false, "C", false, "146,41"}, {false, false, false, "X", false, "121"},
        {false, false, false, "B", true, "121"},     {false, true, true, "A", false, "100"},
        {false, true, true, "B", false, "121"},      {false, true, true, "X", false, "100"},
        {true, false, false, "A", false, "121"},     {true, false, false, "T", false, "146,41"},
        {true, true, false, "A", false, "100"},      {true, true, false, "B", false, "121"},
        {true, true, false, "C", false, "100"},      {true, true, false, "C", true, "121"},
        {true, true, false, "X", false, "121"},      {true, true, false, "Z", false, "100"},
        {true, true, true, "E", false, "100"},       {true, true, true, "T", false, "121"},
        {true, true, true, "X", false, "100"},       {false, false, true, "M", false, "121"},
    };
    for (const auto &c : casos) {
        PrecioPorLetra::UnaFila caso;
        caso.letra = QString::fromLatin1(c.letra);
        caso.precio = 121;
        caso.alicuota = 21;
        caso.precioConIva = c.conIva;
        caso.analisis = c.analisis;
        caso.origenRemito = c.remito;
        caso.presupuestoConIva = c.presupuestoConIva;
        EXPECT_EQ(PrecioPorLetra::Precio(caso), monto(c.precio))
            << c.letra << " remito " << c.remito << " conIva " << c.conIva << " analisis " << c.analisis;
    }
}

// From 100 at 21 %, adding VAT gives 121 and removing it gives 100 / 1,21 = 82,6446. The option
// acts on X alone: it lifts X from 100 to 121 on a net list and from 82,6446 to 100 on one with
// VAT, while Q with the option still gets 100.
TEST(PrecioPorLetra, TwoRowPathByLetterListAndTheLetterXOption) {
    const struct {
        const char *letra;
        bool conIva, opcionX;
        const char *precio;
    } casos[] = {
        {"A", false, false, "100"},    {"A", true, false, "82,6446"}, {"B", false, false, "121"},
        {"B", true, false, "82,6446"}, {"X", false, true, "121"},     {"X", true, true, "100"},
        {"X", false, false, "100"},    {"X", true, false, "82,6446"}, {"Q", false, true, "100"},
    };
    for (const auto &c : casos) {
        PrecioPorLetra::DosFilas caso;
        caso.letra = QString::fromLatin1(c.letra);
        caso.precio = 100;
        caso.alicuota = 21;
        caso.precioConIva = c.conIva;
        caso.facturaXConIva = c.opcionX;
        EXPECT_EQ(PrecioPorLetra::Precio(caso), monto(c.precio)) << c.letra << c.conIva << c.opcionX;
    }
}

TEST(PrecioPorLetra, ARateOfTenAndAHalfKeepsFourDecimals) {
    PrecioPorLetra::UnaFila caso;
    caso.letra = "A";
    caso.precio = monto("110,5");
    caso.alicuota = monto("10,5");
    caso.precioConIva = true;
    EXPECT_EQ(PrecioPorLetra::Precio(caso), Currency(100));
    // 10 / 1,105 is 9,04977..., so the fourth decimal must be rounded up; cutting it off would
    // give 9,0497.
    caso.precio = monto("10");
    EXPECT_EQ(PrecioPorLetra::Precio(caso), monto("9,0498"));
}

}  // namespace
