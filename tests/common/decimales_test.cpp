/*
 * Checks that EstablecerDecimales turns four decimal counts into number masks and keeps both in
 * the session, where the getters find them. The session is shared by the tests, so the second one
 * resets it first and sets ordinary values again at the end.
 */
#include "common/basVornCommonDecimales.h"
#include "session/EstadoSesion.h"

#include <gtest/gtest.h>

using namespace basVornCommon;

TEST(EstablecerDecimales, BuildsTheFourMasksFromTheCounts) {
    struct Case {
        short cantidad, precio, general, unidades;
        const char *formatoCantidad, *formatoPrecio, *formatoGeneral, *formatoUnidades;
    };
    // A quantity count of 0 or less drops the whole ",##0." part, while the other masks keep it
    // with its bare point. Negative counts shape the mask as 0 does, but the getter returns them
    // unchanged: -2 for the price gives "##########,##0." and DecimalesPrecio() still says -2.
    const Case cases[] = {
        {2, 2, 2, 2, "##########,##0.00", "##########,##0.00", "##########,##0.00", "##########,##0.00"},
        {0, 0, 0, 0, "##########", "##########,##0.", "##########,##0.", "##########,##0."},
        {3, 4, 1, 0, "##########,##0.000", "##########,##0.0000", "##########,##0.0", "##########,##0."},
        {-1, -2, 2, 2, "##########", "##########,##0.", "##########,##0.00", "##########,##0.00"},
    };
    for (const Case &c : cases) {
        EstablecerDecimales(c.cantidad, c.precio, c.general, c.unidades);
        EXPECT_EQ(DecimalesCantidad(), c.cantidad);
        EXPECT_EQ(DecimalesPrecio(), c.precio);
        EXPECT_EQ(Decimales(), c.general);
        EXPECT_EQ(DecimalesUnidades(), c.unidades);
        EXPECT_EQ(FormatoCantidad(), c.formatoCantidad);
        EXPECT_EQ(FormatoPrecio(), c.formatoPrecio);
        EXPECT_EQ(FormatoGeneral(), c.formatoGeneral);
        EXPECT_EQ(FormatoUnidades(), c.formatoUnidades);
    }
}

TEST(EstablecerDecimales, KeepsTheCountsAndMasksInTheSessionState) {
    mMainTramvale::ReiniciarSesion();
    EXPECT_EQ(FormatoGeneral(), "") << "empty until start-up sets it";
    EXPECT_EQ(DecimalesCantidad(), 0);
    EstablecerDecimales(3, 2, 1, 0);
    const mMainTramvale::EstadoSesion &s = mMainTramvale::Sesion();
    EXPECT_EQ(s.DecimalesCantidad, 3);
    EXPECT_EQ(s.Decimales, 1);
    EXPECT_EQ(s.FormatoCantidad, "##########,##0.000");
    EXPECT_EQ(s.FormatoUnidades, "##########,##0.");
    mMainTramvale::ReiniciarSesion();
    EXPECT_EQ(FormatoCantidad(), "");
    // The reset left the masks empty, and later tests in the same process would find them so.
    EstablecerDecimales(2, 2, 2, 2);
}
