// The notice of a long wait covers the main window's status bar for as long as the wait lasts, then
// gives back what the bar said, its tooltip's explanation included.
#include "app/AvisoOtraTerminal.h"
#include "mainwindow/frmMain.h"
#include "platform/db/BoundedWait.h"

#include <gtest/gtest.h>

namespace {

using platform::db::BoundedWait;

class AvisoEspera : public ::testing::Test {
protected:
    void SetUp() override { mMainTramvale::InstalarAvisoOtraTerminal(); }
    // Runs even when an ASSERT ends the test early, so the next test does not inherit this window.
    void TearDown() override { frmMain::Destruir(); }
};

TEST_F(AvisoEspera, AfterTheWaitTheBarGetsBackItsTextAndItsTooltip) {
    const QString largo = QStringLiteral(
        "Quedaron 12 comprobantes sin imprimir porque la impresora no respondió: Herramientas → Imprimir "
        "Comprobantes los imprime de nuevo cuando vuelva a estar disponible.");
    const struct {
        const char *caso;
        QString nota, detalle;
    } casos[] = {
        {"note only", QStringLiteral("Se guardó 1 comprobante en PDF."), QString()},
        {"note and its explanation", QStringLiteral("Quedaron 12 sin imprimir"), largo},
        {"note too wide for the bar", largo, QString()},
        {"empty bar", QString(), QString()},
    };
    frmMain &ventana = frmMain::Instancia();
    // The fixed size keeps the long note too wide for the bar, and the tooltip comparable before
    // and after the wait.
    ventana.resize(1024, 768);
    ventana.show();
    for (const BoundedWait::Kind tipo : {BoundedWait::Kind::Lock, BoundedWait::Kind::PrintServer}) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(c.caso) + " " + BoundedWait::noticeText(tipo).toStdString());
            ventana.SetPanelText(1, c.nota, c.detalle);
            // Kept as the reference for after the wait; its exact text is checked only when the
            // note has an explanation.
            const QString ayuda = ventana.PanelToolTip(1);
            if (!c.detalle.isEmpty()) {
                ASSERT_EQ(ayuda, c.detalle);
            }
            {
                // The inner block matters: leaving it destroys the wait, and that must give the
                // bar back before the checks below.
                BoundedWait espera(tipo);
                // Begun long enough ago that it is shown at once.
                espera.start(60000, std::chrono::milliseconds(BoundedWait::kNoticeAfterMs + 1000));
                // With a limit of 60000 ms and a start set back just past the notice's delay, the
                // wait is still on while its notice is already due.
                ASSERT_TRUE(espera.again());
                EXPECT_EQ(ventana.PanelText(1), BoundedWait::noticeText(tipo));
                // The explanation of the covered note must not appear under the notice.
                EXPECT_EQ(ventana.PanelDetail(1), QString());
            }
            EXPECT_EQ(ventana.PanelText(1), c.nota);
            EXPECT_EQ(ventana.PanelDetail(1), c.detalle);
            EXPECT_EQ(ventana.PanelToolTip(1), ayuda);
        }
    }
}

}  // namespace
