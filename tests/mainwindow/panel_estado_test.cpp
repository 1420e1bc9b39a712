// A panel of the main window's status bar keeps every note readable whatever the window's width:
// what does not fit is shortened with "…" and the whole note is in the tooltip.
#include "mainwindow/PanelEstado.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelEstado, ANoteThatDoesNotFitIsShortenedAndWholeInTheTooltip) {
    const QString larga = QStringLiteral(
        "El programa se cerrará cuando termine la espera del CAE y se impriman las facturas que ya lo "
        "tengan.");
    const QString corta = QStringLiteral("v2000");
    struct Caso {
        int ancho;
        QString nota, detalle;
        bool entera;
        QString ayuda;
    } casos[] = {
        {2000, larga, QString(), true, QString()},        {200, larga, QString(), false, larga},
        {200, corta, QString(), true, QString()},         {200, corta, larga, true, larga},
        {40, corta + corta + corta, larga, false, larga},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nota.toStdString() + " " + std::to_string(c.ancho));
        PanelEstado panel(nullptr);
        panel.show();
        panel.resize(c.ancho, 20);
        panel.Mostrar(c.nota, c.detalle);
        EXPECT_EQ(panel.Nota(), c.nota);
        EXPECT_EQ(panel.text() == c.nota, c.entera) << panel.text().toStdString();
        if (!c.entera) {
            EXPECT_TRUE(panel.text().endsWith(QChar(0x2026))) << panel.text().toStdString();
            EXPECT_TRUE(c.nota.startsWith(panel.text().chopped(1))) << panel.text().toStdString();
            EXPECT_LE(panel.fontMetrics().horizontalAdvance(panel.text()), panel.contentsRect().width());
        }
        EXPECT_EQ(panel.toolTip(), c.ayuda);
    }
}

// The window made wider shows the whole note again, and the tooltip goes with the need for it.
TEST(PanelEstado, WideningTheWindowShowsTheWholeNoteAgain) {
    const QString nota =
        QStringLiteral("Quedaron 12 comprobantes sin imprimir: Herramientas → Imprimir Comprobantes.");
    PanelEstado panel(nullptr);
    panel.show();
    panel.resize(120, 20);
    panel.Mostrar(nota);
    EXPECT_NE(panel.text(), nota);
    EXPECT_EQ(panel.toolTip(), nota);
    panel.resize(2000, 20);
    EXPECT_EQ(panel.text(), nota);
    EXPECT_EQ(panel.toolTip(), QString());
    // It may shrink below its note; it asks for the room of the whole note.
    EXPECT_EQ(panel.minimumSizeHint().width(), 0);
    EXPECT_GE(panel.sizeHint().width(), panel.fontMetrics().horizontalAdvance(nota));
}

}  // namespace
