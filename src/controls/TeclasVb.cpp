/*
 * Turns Qt key events into the numeric key codes and shift mask that hosts compare with the
 * constants of the header. The key and its modifiers are read by separate functions, so a
 * combination such as Ctrl+F5 arrives as 116 from one and 2 from the other.
 */
#include "controls/TeclasVb.h"

#include <QKeyEvent>

namespace controls::TeclasVb {

int CodigoTecla(const QKeyEvent &evento) {
    const int k = evento.key();
    // Both ranges are consecutive, so the offset carries over: F5 is 112 + 4 = 116.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return F1 + (k - Qt::Key_F1);
    // Qt numbers these keys by their ASCII digit or capital letter, so the code passes unchanged.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
    switch (k) {
        case Qt::Key_Backspace:
            return Back;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as Backtab; the shift itself shows in the mask.
        case Qt::Key_Backtab:
            return Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Enter;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Escape:
            return Escape;
        case Qt::Key_Space:
            return 32;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return Up;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return Down;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return 46;
        default:
            return 0;
    }
}

int Shift(const QKeyEvent &evento) {
    const auto m = evento.modifiers();
    return (m & Qt::ShiftModifier ? ShiftMask : 0) | (m & Qt::ControlModifier ? CtrlMask : 0) |
           (m & Qt::AltModifier ? AltMask : 0);
}

}  // namespace controls::TeclasVb
