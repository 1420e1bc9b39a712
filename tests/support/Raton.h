#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// Mouse clicks sent straight to a widget, as the mouse would give them. Events sent this way are
// not the window system's, so Qt gives no focus for them: a click first moves the focus to a
// control that takes it on a click, as a real one does, and only then presses.
namespace raton {

inline void Enviar(QWidget *destino, QEvent::Type tipo, const QPoint &lugar, Qt::MouseButtons botones) {
    QMouseEvent evento(tipo, QPointF(lugar), QPointF(destino->mapToGlobal(lugar)), Qt::LeftButton, botones,
                       Qt::NoModifier);
    QApplication::sendEvent(destino, &evento);
}

inline void Clic(QWidget *destino, QPoint lugar = {-1, -1}) {
    if (lugar == QPoint(-1, -1)) lugar = destino->rect().center();
    if (destino->focusPolicy() & Qt::ClickFocus) destino->setFocus(Qt::MouseFocusReason);
    Enviar(destino, QEvent::MouseButtonPress, lugar, Qt::LeftButton);
    Enviar(destino, QEvent::MouseButtonRelease, lugar, Qt::NoButton);
}

inline void DobleClic(QWidget *destino, const QPoint &lugar) {
    Clic(destino, lugar);
    Enviar(destino, QEvent::MouseButtonDblClick, lugar, Qt::LeftButton);
    Enviar(destino, QEvent::MouseButtonRelease, lugar, Qt::NoButton);
}

}  // namespace raton
