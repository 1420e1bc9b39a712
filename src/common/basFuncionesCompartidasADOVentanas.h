#pragma once

#include <QString>

class QWidget;

// Window, printer and keyboard helpers the windows share.
namespace basFuncionesCompartidasADO {

// Centres the window in the desktop work area of its screen (the screen without the task bar),
// measured from the screen's top-left corner as the program always has, a unit up and left of
// the exact middle.
void CentrarFormulario(QWidget *ventana);

// Prints the text from (x, y): a carriage return moves down one step and back to x, a line feed
// is skipped. Works on any printer object with CurrentX, CurrentY and Print of one text.
template <typename Impresora>
void ImprimirTextoMultilinea(Impresora &impresora, const QString &texto, long x, long y, long paso) {
    impresora.setCurrentX(x);
    impresora.setCurrentY(y);
    for (const QChar c : texto) {
        if (c == QChar(13)) {
            impresora.setCurrentY(impresora.currentY() + paso);
            impresora.setCurrentX(x);
        } else if (c != QChar(10)) {
            impresora.print(QString(c));
        }
    }
}

// From a control's key-down: Enter (13) moves the focus to the next control, the Up arrow (38)
// to the previous one; other keys do nothing.
void TeclaNavegacion(QWidget *control, int codigoTecla);

}  // namespace basFuncionesCompartidasADO
