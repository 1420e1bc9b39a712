/*
 * Centres windows and turns Enter and Up key codes into focus moves by posting Tab keys to the
 * control.
 */
#include "common/basFuncionesCompartidasADOVentanas.h"

#include "platform/dialogs/HeldDialogs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWidget>

namespace basFuncionesCompartidasADO {

namespace {

constexpr int TeclaEnter = 13;
constexpr int TeclaArriba = 38;

}  // namespace

void CentrarFormulario(QWidget *ventana) {
    QScreen *pantalla = ventana->screen();
    if (!pantalla) return;
    const QRect trabajo = pantalla->availableGeometry();
    // The frame size counts the title bar and borders, so the whole window is centred.
    const QSize tamano = ventana->frameGeometry().size();
    // An 800x600 window in a 1920x1040 work area goes to (559, 219).
    ventana->move((trabajo.width() - tamano.width()) / 2 - 1, (trabajo.height() - tamano.height()) / 2 - 1);
}

void TeclaNavegacion(QWidget *control, int codigoTecla) {
    // Tab and Shift+Tab go through the window's own focus chain, as the posted Tab key did.
    if (codigoTecla == TeclaEnter)
        QCoreApplication::postEvent(control, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    else if (codigoTecla == TeclaArriba) {
        // postEvent takes ownership of the event, which must therefore be allocated with new.
        QCoreApplication::postEvent(control,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
        platform::serveEvents();
    }
}

}  // namespace basFuncionesCompartidasADO
