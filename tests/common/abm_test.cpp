/*
 * Checks how buttons get their tool tips and icons by their position in an array, and how a
 * printer is picked by name from a list the test supplies. The printer test runs as one chain:
 * each failed search must leave in place the printer that an earlier call chose.
 */
#include "common/mABM.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>
#include <QPushButton>
#include <array>

TEST(ConfigurarBotonesABM, DressesTheFirstFourButtonsAndSkipsMissingOnes) {
    QPushButton agregar, salir, eliminar, otro;
    // The null entry still takes up position 2, so eliminar at position 3 gets "Eliminarlo", while
    // otro at position 4 lies past the dressed four and stays bare.
    const std::array<QAbstractButton *, 5> botones{&agregar, &salir, nullptr, &eliminar, &otro};
    platform::ErrorState::set(9, "anterior");
    mABM::ConfigurarBotonesABM(botones);
    EXPECT_EQ(agregar.toolTip(), "Agregarlo");
    EXPECT_EQ(salir.toolTip(), "Salir");
    EXPECT_EQ(eliminar.toolTip(), "Eliminarlo");
    EXPECT_FALSE(agregar.icon().isNull());
    EXPECT_FALSE(eliminar.icon().isNull());
    EXPECT_TRUE(otro.toolTip().isEmpty());
    EXPECT_TRUE(otro.icon().isNull());
    EXPECT_FALSE(platform::ErrorState::isSet());

    QPushButton solo;
    const std::array<QAbstractButton *, 1> uno{&solo};
    mABM::ConfigurarBotonesABM(uno);
    EXPECT_EQ(solo.toolTip(), "Agregarlo");
}

TEST(CargarImagenesBotones, SetsButtonsFiveAndOneAndFailsWithoutThem) {
    std::array<QPushButton, 6> b;
    const std::array<QAbstractButton *, 6> botones{&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]};
    mABM::CargarImagenesBotones(botones);
    EXPECT_FALSE(b[5].icon().isNull());
    EXPECT_FALSE(b[1].icon().isNull());
    EXPECT_TRUE(b[0].icon().isNull());
    try {
        // The shortened span holds positions 0 to 4, so reaching for position 5 raises error 340.
        mABM::CargarImagenesBotones(std::span(botones).first(5));
        FAIL() << "no error for a missing button 5";
    } catch (const platform::VbError &e) {
        EXPECT_EQ(e.number(), 340);
    }
}

TEST(SeleccionarImpresora, ChoosesTheFirstExactDeviceNameAndTrimsTheCallersName) {
    mABM::EstablecerImpresorasInstaladas([] {
        return QStringList{"PDF", " Epson LX-300 ", "Epson LX-300", "HP"};
    });
    QString nombre = "  Epson LX-300";
    mABM::SeleccionarImpresora(nombre);
    EXPECT_EQ(nombre, "Epson LX-300");
    // Spaces around an installed name don't count in the match, yet the name is kept with them.
    EXPECT_EQ(mABM::ImpresoraActual(), " Epson LX-300 ") << "the first match in the system's order";

    QString otraCaja = "hp";
    mABM::SeleccionarImpresora(otraCaja);
    EXPECT_EQ(mABM::ImpresoraActual(), " Epson LX-300 ") << "case counts: nothing changes";

    QString falta = "Brother";
    mABM::SeleccionarImpresora(falta);
    EXPECT_EQ(mABM::ImpresoraActual(), " Epson LX-300 ");

    QString hp = "HP";
    mABM::SeleccionarImpresora(hp);
    EXPECT_EQ(mABM::ImpresoraActual(), "HP");
    // The list outlives this test, so it is taken away again.
    mABM::EstablecerImpresorasInstaladas({});
}
