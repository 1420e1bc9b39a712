#include "app/AvisoOtraTerminal.h"

#include "controls/frmMess.h"
#include "mainwindow/frmMain.h"
#include "platform/db/BoundedWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>

namespace mMainTramvale {

namespace {

// The texts the notice covered, given back when the wait ends.
struct Tapados {
    QString barra;
    QString barraDetalle;
    QString espera;
    bool esperaVisible = false;
};

Tapados &tapados() {
    static Tapados t;
    return t;
}

void mostrar(const QString &aviso, bool mostrado) {
    Tapados &t = tapados();
    // The please-wait window always exists (start-up shows it first).
    QLabel *detalle = frmMess::Instancia().Label2;
    if (mostrado) {
        if (frmMain::Existe()) {
            t.barra = frmMain::Instancia().PanelText(1);
            t.barraDetalle = frmMain::Instancia().PanelDetail(1);
            frmMain::Instancia().SetPanelText(1, aviso);
        }
        t.esperaVisible = frmMess::Instancia().isVisible();
        if (t.esperaVisible) {
            t.espera = detalle->text();
            detalle->setText(aviso);
            detalle->repaint();
        }
        return;
    }
    if (frmMain::Existe() && frmMain::Instancia().PanelText(1) == aviso)
        frmMain::Instancia().SetPanelText(1, t.barra, t.barraDetalle);
    if (t.esperaVisible && detalle->text() == aviso) detalle->setText(t.espera);
    t = Tapados{};
}

// Paints and timers only: a click or a key would start work inside the statement that waits.
void servir() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

void InstalarAvisoOtraTerminal() {
    platform::db::BoundedWait::installNotice({mostrar, servir});
}

}  // namespace mMainTramvale
