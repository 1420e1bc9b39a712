#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

// Key presses sent straight to a widget, as the keyboard would deliver them.
namespace teclado {

inline void Pulsar(QWidget *destino, int tecla, const QString &texto = {},
                   Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QKeyEvent baja(QEvent::KeyPress, tecla, modificadores, texto);
    QApplication::sendEvent(destino, &baja);
    QKeyEvent sube(QEvent::KeyRelease, tecla, modificadores, texto);
    QApplication::sendEvent(destino, &sube);
}

inline void Escribir(QWidget *destino, const QString &texto) {
    for (QChar c : texto) Pulsar(destino, c.toUpper().unicode(), QString(c));
}

}  // namespace teclado
