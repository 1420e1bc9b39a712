/*
 * Checks how ReglaDiferencia splits a quantity between two rows by sign, what remainder is left
 * for a difference voucher, and when such a voucher applies.
 */
#include "generation/ReglaDiferencia.h"

#include <gtest/gtest.h>

namespace {

using platform::Currency;

Currency cantidad(const char *texto) {
    return Currency::parse(QString::fromLatin1(texto));
}

// The smaller share is half the quantity cut toward zero and the larger is what remains, so
// nothing is lost: 2,5 halves to 1,25, giving 1 and 1,5, and -5 gives -2 and -3.
TEST(ReglaDiferencia, TheSharesOfAPairAlwaysAddUpToTheQuantity) {
    const struct {
        const char *q, *mayor, *menor;
    } casos[] = {{"5", "3", "2"},     {"4", "2", "2"}, {"1", "1", "0"},    {"2,5", "1,5", "1"},
                 {"3,5", "2,5", "1"}, {"0", "0", "0"}, {"-5", "-3", "-2"}, {"0,75", "0,75", "0"}};
    for (const auto &caso : casos) {
        const Currency q = cantidad(caso.q);
        const Currency mayor = ReglaDiferencia::Parte(">", q, false);
        const Currency menor = ReglaDiferencia::Parte("<", q, false);
        EXPECT_EQ(mayor, cantidad(caso.mayor)) << caso.q;
        EXPECT_EQ(menor, cantidad(caso.menor)) << caso.q;
        EXPECT_EQ(mayor + menor, q) << caso.q;
    }
}

TEST(ReglaDiferencia, EqualHalvesOrWholeHalvesWithADifferenceVoucher) {
    EXPECT_EQ(ReglaDiferencia::Parte("=", 5, false), cantidad("2,5"));
    EXPECT_EQ(ReglaDiferencia::Parte("=", 5, true), Currency(2));
    EXPECT_EQ(ReglaDiferencia::Parte("=", 4, true), Currency(2));
    // An unknown sign takes no share at all.
    EXPECT_EQ(ReglaDiferencia::Parte("?", 4, true), Currency());
    // The expected remainders fit rounding to a whole number first, halves to even, and then
    // taking it modulo 2: 3,5 becomes 4 and 2,5 becomes 2, so both leave 0.
    const std::pair<const char *, int> restos[] = {{"5", 1},   {"4", 0},   {"-5", -1},
                                                   {"2,5", 0}, {"3,5", 0}, {"1,6", 0}};
    for (const auto &[q, resto] : restos) EXPECT_EQ(ReglaDiferencia::Resto(cantidad(q)), resto) << q;
    // The letter is matched without regard to case or surrounding blanks. M still needs a nonzero
    // number or the flag, and another letter fails even with both.
    EXPECT_TRUE(ReglaDiferencia::ConDiferencia(" m", "6", false));
    EXPECT_TRUE(ReglaDiferencia::ConDiferencia("M", "0", true));
    EXPECT_FALSE(ReglaDiferencia::ConDiferencia("M", "0", false));
    EXPECT_FALSE(ReglaDiferencia::ConDiferencia("B", "6", true));
}

}  // namespace
