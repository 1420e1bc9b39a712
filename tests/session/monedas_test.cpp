/*
 * Checks the table that links module names to their numbers in both directions, and the names of
 * the currency codes. Lookup by name is exact in case, accents and spaces, and an unknown name
 * gives 0.
 */
#include "session/mMainTramvaleMonedas.h"

#include <gtest/gtest.h>

using namespace mMainTramvale;

// The empty text is itself a name, that of number 15, so it does not give 0. Odd spellings in the
// list are the real keys: correcting one here or in the table alone would break the lookup.
TEST(IndiceModulo, FindsNamesExactlyAndGivesZeroForUnknownOnes) {
    const std::pair<const char *, int> cases[] = {
        {"Despachos", 61},
        {"despachos", 0},
        {"", 15},
        {"Maneja Stock", 1},
        {"Porcentajes Combinados", 13},
        {"Vencimientos Unicos", 16},
        {"Bonificacion por Articulo", 18},
        {"Maneja Codigo de barras", 23},
        {"Controladora Fiscal", 33},
        {"Multiples Empresas", 35},
        {"Menu Intuituvo", 36},
        {"Restaurant", 38},
        {"Menejar Tarjetas de Crédito", 43},
        {"Menejar Tarjetas de Credito", 0},
        {"Productos Armados", 48},
        {"Módulo de Bancos", 52},
        {"Modulo de Bancos", 0},
        {"Cuotas, Punitorios y Abonos", 55},
        {"Servicio Técnico", 57},
        {"Pago Fácil", 59},
        {"Números de Serie", 60},
        {"Enlace Contable", 66},
        {"Despachos ", 0},
    };
    for (const auto &[nombre, indice] : cases)
        EXPECT_EQ(IndiceModulo(QString::fromUtf8(nombre)), indice) << nombre;
}

TEST(IndiceModulo, EveryNamedModuleRoundTripsThroughItsName) {
    int nombrados = 0;
    for (int indice = 1; indice <= 100; ++indice) {
        const QString nombre = NombreModulo(indice);
        // An unnamed number also gives empty text, which would look up as 15, so it has to be
        // skipped.
        if (nombre.isEmpty()) continue;
        ++nombrados;
        EXPECT_EQ(IndiceModulo(nombre), indice) << nombre.toStdString();
    }
    // 60 named modules besides the empty name of 15.
    EXPECT_EQ(nombrados, 60);
    for (const int libre : {0, 39, 40, 56, 58, 63, 64, 65, 69, 70})
        EXPECT_EQ(NombreModulo(libre), "") << libre;
}

// Codes on either side of the range 1 to 3 give empty text, not an error.
TEST(NombreMoneda, NamesTheThreeFixedCurrencies) {
    const std::pair<long, const char *> cases[] = {
        {1, "Pesos"}, {2, "Dólares"}, {3, "Euros"}, {4, ""}, {0, ""}};
    for (const auto &[codigo, nombre] : cases)
        EXPECT_EQ(NombreMoneda(codigo), QString::fromUtf8(nombre)) << codigo;
}
