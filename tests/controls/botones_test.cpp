/*
 * Checks how a bar of eight buttons packs them from the left, reports clicks by tag and persists
 * its visibility flags. Each test builds its own bar, and the layout tests compare the positions
 * collected by one helper, which also checks that every shown button's pixel position agrees with
 * its twips.
 */
#include "controls/Botones.h"
#include "controls/PropertyBag.h"
#include "controls/Twips.h"

#include <gtest/gtest.h>
#include <QToolButton>

namespace {

// The left edges, in twips, of the shown buttons in index order.
std::vector<int> Izquierdas(const Botones &barra) {
    std::vector<int> lados;
    // The bar itself is never shown, so isVisible() would be false for every button; isHidden()
    // tells only whether the button was hidden.
    for (int i = 1; i <= 8; ++i)
        if (!barra.cmdBotones[i]->isHidden()) {
            EXPECT_EQ(barra.cmdBotones[i]->x(), controls::APixeles(barra.LeftTwips(i))) << i;
            lados.push_back(barra.LeftTwips(i));
        }
    return lados;
}

TEST(Botones, PlacedUnchangedShowsAllEightPacked) {
    Botones barra;
    // Each step is 830 twips, the 780 of a button plus a gap of 50: the eighth starts at 100 + 7 *
    // 830 = 5910.
    EXPECT_EQ(Izquierdas(barra), (std::vector<int>{100, 930, 1760, 2590, 3420, 4250, 5080, 5910}));
    EXPECT_EQ(barra.cmdBotones[1]->y(), controls::APixeles(60));
    EXPECT_EQ(barra.cmdBotones[1]->width(), controls::APixeles(780));
}

TEST(Botones, HiddenButtonsTakeNoRoom) {
    Botones barra;
    for (auto set : {&Botones::SetVisibleAdd, &Botones::SetVisibleEdit, &Botones::SetVisibleDel,
                     &Botones::SetVisiblePrint, &Botones::SetVisibleExcel, &Botones::SetVisibleAyuda,
                     &Botones::SetVisibleFind})
        (barra.*set)(false);
    EXPECT_EQ(Izquierdas(barra), std::vector<int>{100});
    EXPECT_FALSE(barra.cmdBotones[7]->isHidden());
    barra.SetVisibleFind(true);
    EXPECT_EQ(Izquierdas(barra), (std::vector<int>{100, 930}));
    // Button 5 is back and takes the first place, pushing button 7 to 100 + 830.
    EXPECT_EQ(barra.LeftTwips(5), 100);
    EXPECT_EQ(barra.LeftTwips(7), 930);
    // Hiding at run time closes the gap at once.
    barra.SetVisibleFind(false);
    EXPECT_EQ(barra.LeftTwips(7), 100);
}

TEST(Botones, ClickRaisesTheTag) {
    Botones barra;
    QStringList recibidos;
    QObject::connect(&barra, &Botones::OnClick, [&recibidos](QString &boton) { recibidos << boton; });
    for (int i = 1; i <= 8; ++i) barra.cmdBotones[i]->click();
    EXPECT_EQ(recibidos, QStringList({"OK", "EDIT", "DEL", "PRINT", "FIND", "EXCEL", "EXIT", "Ayuda"}));
}

TEST(Botones, PersistedFlagsAreReadBackInOrder) {
    Botones origen;
    origen.SetVisibleAdd(false);
    origen.SetVisibleAyuda(false);
    controls::PropertyBag bag;
    origen.WriteProperties(bag);
    // Only the flags turned off are stored; the six still true leave no entry.
    EXPECT_EQ(bag.names(), QStringList({"VisibleAdd", "VisibleAyuda"}));
    Botones destino;
    destino.ReadProperties(bag);
    EXPECT_FALSE(destino.VisibleAdd());
    EXPECT_FALSE(destino.VisibleAyuda());
    // Missing from the bag, so it reads back as true.
    EXPECT_TRUE(destino.VisibleExit());
    EXPECT_EQ(Izquierdas(destino), (std::vector<int>{100, 930, 1760, 2590, 3420, 4250}));
}

}  // namespace
