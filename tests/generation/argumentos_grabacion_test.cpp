// The lines per voucher of a destination row reach the writer as the row's box says, however large
// the number a configuration file put there.
#include "generation/GrabacionFila.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ArgumentosGrabacion, TheItemsPerVoucherOfARowAreItsWholeNumberClampedTo32Bits) {
    constexpr std::int32_t maximo = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t minimo = std::numeric_limits<std::int32_t>::min();
    const struct {
        const char *texto;
        std::int32_t items;
    } casos[] = {
        {"3", 3},
        {"-1", -1},
        {"", 0},
        {"abc", 0},
        {"999", 999},
        {"70000", 70000},  // past 16 bits: no wrap to a few thousand lines
        {"2147483647", maximo},
        {"99999999999", maximo},
        {"1E+300", maximo},
        {"-99999999999", minimo},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(GrabacionFila::ItemsPorComprobante(QString::fromLatin1(c.texto)), c.items);
        ValoresVentanaPrincipal valores;
        ValoresCorrida estado;
        valores.ibxItemsPorCom[1] = QString::fromLatin1(c.texto);
        EXPECT_EQ(GrabacionFila::Argumentos(valores, estado, 1).ItemsporComprobante, c.items);
    }
}

}  // namespace
