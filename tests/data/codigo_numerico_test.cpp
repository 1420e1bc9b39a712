// The family's numeric digest of a text: only the sum of the character codes counts.
#include "data/basFuncionesCompartidasADO.h"

#include <gtest/gtest.h>

namespace {

TEST(CodigoNumerico, DependsOnlyOnTheSumOfTheCodes) {
    using basFuncionesCompartidasADO::CalcularCodigoNumerico;
    EXPECT_EQ(CalcularCodigoNumerico(""), "0");
    EXPECT_EQ(CalcularCodigoNumerico("A"), "82082") << "(65 + 17) x 1001";
    EXPECT_EQ(CalcularCodigoNumerico("5860314"), CalcularCodigoNumerico("0134568"));
    EXPECT_EQ(CalcularCodigoNumerico("ab"), CalcularCodigoNumerico("ba"));
    EXPECT_NE(CalcularCodigoNumerico("ab"), CalcularCodigoNumerico("ac"));
    // The code-page value: "ñ" is 241 there, not its UTF-8 bytes.
    EXPECT_EQ(CalcularCodigoNumerico(QString::fromUtf8("ñ")), QString::number((241 + 17) * 1001));
    EXPECT_FALSE(CalcularCodigoNumerico(QString(300, 'z')).contains(',')) << "a whole number has no decimals";
}

}  // namespace
