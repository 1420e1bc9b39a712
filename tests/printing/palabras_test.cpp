/*
 * Checks how clsNum2Let writes an amount in Spanish words, with the currency in lower case and the
 * cents as a fraction of 100. A table feeds one parameterized test, which uses a new object for
 * each row. A separate test keeps a single object through several amounts, to see what it
 * remembers between calls.
 */
#include "printing/clsNum2Let.h"

#include <gtest/gtest.h>

namespace {

struct CasoPalabras {
    double importe;
    const char *moneda;
    const char *esperado;
};

const CasoPalabras kCasos[] = {
    {0, "Pesos", "pesos con 00/100"},
    {0.5, "Pesos", "pesos con 50/100"},
    {1, "Pesos", "Un pesos con 00/100"},
    {1.5, "Pesos", "Un pesos con 50/100"},
    {15, "Pesos", "Quince pesos con 00/100"},
    {16, "Pesos", "Dieciseis pesos con 00/100"},
    {20, "Pesos", "Veinte pesos con 00/100"},
    {21, "Pesos", "Veintiun pesos con 00/100"},
    {31, "Pesos", "Treinta y un pesos con 00/100"},
    {99, "Pesos", "Noventa y nueve pesos con 00/100"},
    {100, "Pesos", "Cien pesos con 00/100"},
    {101, "Pesos", "Ciento un pesos con 00/100"},
    {115, "Pesos", "Ciento quince pesos con 00/100"},
    {121, "Pesos", "Ciento veintiun pesos con 00/100"},
    {200, "Pesos", "Doscientos pesos con 00/100"},
    {1000, "Pesos", "Mil pesos con 00/100"},
    {1100, "Pesos", "Mil cien pesos con 00/100"},
    {1119, "Pesos", "Mil ciento diecinueve pesos con 00/100"},
    {1200.5, "Pesos", "Mil doscientos pesos con 50/100"},
    {2000, "Pesos", "Dos mil pesos con 00/100"},
    {21000, "Pesos", "Veintiun mil pesos con 00/100"},
    {100000, "Pesos", "Cien mil pesos con 00/100"},
    {101000, "Pesos", "Ciento un mil pesos con 00/100"},
    {1000000, "Pesos", "Un millón pesos con 00/100"},
    {1001000, "Pesos", "Un millón mil pesos con 00/100"},
    {2000000, "Pesos", "Dos millones pesos con 00/100"},
    {2500000, "Pesos", "Dos millones quinientos mil pesos con 00/100"},
    {5000000, "Pesos", "Cinco millones pesos con 00/100"},
    {21000000, "Pesos", "Veintiun millones pesos con 00/100"},
    {1234567.89, "Pesos",
     "Un millón doscientos treinta y cuatro mil quinientos sesenta y siete pesos con 89/100"},
    {1000000000, "Pesos", "Mil millones pesos con 00/100"},
    {2500000000, "Pesos", "Dos mil quinientos millones pesos con 00/100"},
    {1000000000000, "Pesos", "Un billón pesos con 00/100"},
    {3000002000001, "Pesos", "Tres billones dos millones un pesos con 00/100"},
    {5.05, "Pesos", "Cinco pesos con 5/100"},
    {12.125, "Pesos", "Doce pesos con 12/100"},
    {12.135, "Pesos", "Doce pesos con 14/100"},
    {0.995, "Pesos", "Un pesos con 00/100"},
    {5.004, "Pesos", "Cinco pesos con 00/100"},
    {99.995, "Pesos", "Cien pesos con 00/100"},
    {-7.5, "Pesos", "Siete pesos con 50/100"},
    {1, "", "Un  con 00/100"},
    {2, "Dólares", "Dos dólares con 00/100"},
    {30.25, "Euros", "Treinta euros con 25/100"},
};

class Palabras : public ::testing::TestWithParam<CasoPalabras> {};

TEST_P(Palabras, ElImporteSeEscribeEnLetrasConLosCentavosRedondeadosAntes) {
    const CasoPalabras &c = GetParam();
    clsNum2Let n;
    n.setNumero(c.importe);
    // The table holds UTF-8 bytes, so the accent of "Dólares" needs this conversion, and
    // toStdString below turns the result back into UTF-8 to compare.
    n.setMoneda(QString::fromUtf8(c.moneda));
    EXPECT_EQ(n.ALetra().toStdString(), c.esperado) << c.importe;
}

INSTANTIATE_TEST_SUITE_P(Tabla, Palabras, ::testing::ValuesIn(kCasos));

TEST(PalabrasObjeto, ElSignoSePierdeYUnValorNoNumericoDejaElImporteAnterior) {
    clsNum2Let n;
    n.setMoneda(QStringLiteral("Pesos"));
    n.setNumero(-7.5);
    n.ALetra();
    // Read after ALetra, so the test asks that the sign be gone by then, not which of the two
    // calls drops it.
    EXPECT_EQ(n.Numero().toDouble(), 7.5);
    // Text that is no number is ignored rather than taken as zero: the 7.5 stays and is still what
    // ALetra writes.
    n.setNumero(QStringLiteral("no es un número"));
    EXPECT_EQ(n.Numero().toDouble(), 7.5);
    EXPECT_EQ(n.ALetra(), QStringLiteral("Siete pesos con 50/100"));
    // One object serves any number of amounts.
    n.setNumero(100);
    EXPECT_EQ(n.ALetra(), QStringLiteral("Cien pesos con 00/100"));
}

}  // namespace
