/*
 * Checks how a quantity is split between two rows, each with its own rule, and how what the halves
 * leave over is listed for a difference voucher. A DivisionFilas object stands for one row's pass:
 * it is built with a rule and a row number, fed one id and quantity at a time through Parte, and
 * gathers the leftovers as it goes. Rows 0 and 1 therefore need separate objects fed the same
 * quantities. The last test builds the passes from window values instead of an explicit rule and
 * flag.
 */
#include "generation/DivisionFilas.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using platform::Currency;

// "" stands for no line in that row, or nothing owed to the difference voucher.
std::optional<Currency> cantidad(const char *texto) {
    // An empty text and "0" differ: the first is no value at all, the second a present zero, so an
    // expected "" fails if Parte returns 0.
    if (*texto == '\0') return std::nullopt;
    return Currency::parse(QString::fromLatin1(texto));
}

TEST(DivisionFilas, EveryRulePairSplitsTheQuantityIntoTheTwoRowsAndTheDifference) {
    // With unequal rules the "<" row takes the whole part of half the quantity and the ">" row the
    // rest: 2,7 gives 1 and 1,7. Under 2 there is no whole half, so 1,9999 stays entire in the ">"
    // row.
    const struct {
        const char *regla0, *regla1;
        bool conDiferencia;
        // Two "=" rows with the difference take whole halves and list the remainder, 7 as 3, 3 and
        // 1; without it they halve exactly, 3,5 each. An odd last decimal goes to row 0: 0,0003
        // gives 0,0002 and 0,0001.
        const char *q, *fila0, *fila1, *diferencia;
    } casos[] = {
        {">", "<", false, "0", "", "", ""},
        {">", "<", false, "1", "1", "", ""},
        {">", "<", false, "2,5", "1,5", "1", ""},
        {">", "<", false, "2,7", "1,7", "1", ""},
        {">", "<", false, "6", "3", "3", ""},
        {">", "<", false, "7", "4", "3", ""},
        {">", "<", false, "1,9999", "1,9999", "", ""},
        {">", "<", false, "-3", "", "", ""},
        // The category "M" changes nothing for unequal rules.
        {">", "<", true, "7", "4", "3", ""},
        {"<", ">", false, "0", "", "", ""},
        {"<", ">", false, "1", "", "1", ""},
        {"<", ">", false, "2,5", "1", "1,5", ""},
        {"<", ">", false, "6", "3", "3", ""},
        {"<", ">", false, "7", "3", "4", ""},
        {"=", "=", true, "0", "", "", ""},
        {"=", "=", true, "1", "", "", "1"},
        {"=", "=", true, "2,5", "1", "1", "0,5"},
        {"=", "=", true, "2,7", "1", "1", "0,7"},
        {"=", "=", true, "6", "3", "3", ""},
        {"=", "=", true, "7", "3", "3", "1"},
        {"=", "=", true, "1,9999", "", "", "1,9999"},
        {"=", "=", true, "-3", "", "", ""},
        {"=", "=", false, "0", "", "", ""},
        {"=", "=", false, "1", "0,5", "0,5", ""},
        {"=", "=", false, "2,5", "1,25", "1,25", ""},
        {"=", "=", false, "6", "3", "3", ""},
        {"=", "=", false, "7", "3,5", "3,5", ""},
        {"=", "=", false, "0,0003", "0,0002", "0,0001", ""},
        {"=", "=", false, "-3", "", "", ""},
        // A row without a rule chosen gets no line, whatever the row before it got.
        {"", "", true, "7", "", "", ""},
        {"", "<", false, "7", "", "3", ""},
    };
    for (const auto &caso : casos) {
        const std::string contexto =
            std::string(caso.regla0) + "/" + caso.regla1 + (caso.conDiferencia ? " M Q=" : " Q=") + caso.q;
        // Dereferenced unchecked, so each case needs a non-empty q.
        const Currency q = *cantidad(caso.q);
        DivisionFilas fila0(QString::fromLatin1(caso.regla0), 0, caso.conDiferencia);
        DivisionFilas fila1(QString::fromLatin1(caso.regla1), 1, caso.conDiferencia);
        // The row before carries a share of its own, so a pass that reused it would show.
        fila0.Parte(1, 9);
        fila1.Parte(1, 9);
        const std::optional<Currency> parte0 = fila0.Parte(2, q);
        const std::optional<Currency> parte1 = fila1.Parte(2, q);
        EXPECT_EQ(parte0, cantidad(caso.fila0)) << contexto;
        EXPECT_EQ(parte1, cantidad(caso.fila1)) << contexto;

        // Both passes list the same rows; the difference voucher reads the pass of row 1.
        const std::optional<Currency> diferencia = cantidad(caso.diferencia);
        for (const DivisionFilas *pasada : {&fila0, &fila1}) {
            const auto &ids = pasada->IdsDiferencia();
            // The earlier 9 already lists id 1 under "=" with the difference, so a non-empty list
            // proves nothing; the last id must be 2.
            const bool listada = !ids.empty() && ids.back().id == 2;
            EXPECT_EQ(listada, diferencia.has_value()) << contexto;
            if (listada && diferencia) {
                EXPECT_EQ(ids.back().cantidad, *diferencia) << contexto;
            }
        }

        const bool pareadas = !QByteArray(caso.regla0).isEmpty() && !QByteArray(caso.regla1).isEmpty();
        // The parts add up to the quantity when both rows have a rule: 2,7 is 1 + 1 + 0,7.
        // Negative quantities give no parts, and a lone "<" row yields 3 of 7, so both are left
        // out.
        if (pareadas && q > Currency()) {
            EXPECT_EQ(
                parte0.value_or(Currency()) + parte1.value_or(Currency()) + diferencia.value_or(Currency()),
                q)
                << contexto;
        }
    }
}

TEST(DivisionFilas, APassListsItsOwnRowsInOrderAndStartsEmpty) {
    DivisionFilas pasada(QStringLiteral("="), 1, true);
    EXPECT_FALSE(pasada.HayDiferencia());
    const std::array<std::pair<std::int32_t, const char *>, 4> filas{
        {{10, "7"}, {11, "6"}, {12, "1"}, {13, "4,5"}}};
    // Of the four, 11 halves evenly and is not listed; 4,5 gives 2 and 2 and leaves 0,5.
    for (const auto &[id, q] : filas) pasada.Parte(id, *cantidad(q));
    ASSERT_TRUE(pasada.HayDiferencia());
    const auto &ids = pasada.IdsDiferencia();
    // Stops the test here on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0].id, 10);
    EXPECT_EQ(ids[0].cantidad, Currency(1));
    EXPECT_EQ(ids[1].id, 12);
    EXPECT_EQ(ids[1].cantidad, Currency(1));
    EXPECT_EQ(ids[2].id, 13);
    EXPECT_EQ(ids[2].cantidad, *cantidad("0,5"));

    // A new pass fed an even quantity stays empty, so leftovers do not carry over from one object
    // to the next.
    DivisionFilas siguiente(QStringLiteral("="), 0, true);
    siguiente.Parte(20, 6);
    EXPECT_FALSE(siguiente.HayDiferencia());
}

// Whole halves need category M, in either case and with spaces around it, plus a grouping above
// zero or the wildcard. "2abc" counts as a grouping; "0" and "" do not. Otherwise 7 is halved to
// 3,5 and nothing is listed.
TEST(DivisionFilas, TheWindowsCategoryGroupingAndWildcardChooseWholeHalves) {
    const struct {
        const char *categoria, *agrupar;
        bool comodin;
        const char *parte;
        bool listada;
    } casos[] = {
        {"M", "6", false, "3", true},      {"m", "6", false, "3", true},   {"M", "0", true, "3", true},
        {"M", "0", false, "3,5", false},   {"M", "", false, "3,5", false}, {"B", "6", true, "3,5", false},
        {" m ", "2abc", false, "3", true},
    };
    for (const auto &caso : casos) {
        ValoresVentanaPrincipal valores;
        // The two rules differ, so a pass that read the other row's entry would return the wrong
        // share.
        valores.cboDiferencia = {QStringLiteral(">"), QStringLiteral("=")};
        valores.ibxLetraTic = QString::fromLatin1(caso.categoria);
        valores.ibxAgruparLenCod = QString::fromLatin1(caso.agrupar);
        valores.Chkusarcomo = caso.comodin;
        DivisionFilas fila1(valores, 1);
        EXPECT_EQ(fila1.Parte(5, 7), cantidad(caso.parte)) << caso.categoria << caso.agrupar;
        EXPECT_EQ(fila1.HayDiferencia(), caso.listada) << caso.categoria << caso.agrupar;
        // Row 0 reads its own rule.
        DivisionFilas fila0(valores, 0);
        // The ">" rule gives 4 of 7 and lists nothing in every case, even where row 1 lists a
        // difference.
        EXPECT_EQ(fila0.Parte(5, 7), Currency(4));
        EXPECT_FALSE(fila0.HayDiferencia());
    }
}

}  // namespace
