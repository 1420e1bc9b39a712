#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace selectors {

// Paints the widget's own background, as a control's BackColor does.
inline void PintarFondo(QWidget *parte, const QColor &color) {
    QPalette paleta = parte->palette();
    paleta.setColor(QPalette::Window, color);
    parte->setPalette(paleta);
    parte->setAutoFillBackground(true);
}

// The system's button-face colour, the background of a newly placed control.
inline QColor CaraDeBoton() {
    return QApplication::palette().color(QPalette::Button);
}

}  // namespace selectors
