#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// What a user would find wrong in a window shown at its size, one line per fault: a visible
// control reaching outside its window or its container, a caption wider than its control (a label,
// check box, option button, button or a list's longest item), two visible controls of one
// container on top of each other. Empty when the window is sound.
QStringList ProblemasDeGeometria(QWidget &ventana);

// Shows the window at its own size, as a 1,024 x 768 screen would: the offscreen screen of the
// tests is smaller and would shrink it.
void MostrarEnPantalla(QWidget &ventana);

// Saves the window as it would show on screen to <folder>/<name>.png when TRAMVALE_CAPTURAS names
// a folder, for a person to look at; does nothing otherwise.
void CapturarVentana(QWidget &ventana, const QString &nombre);

}  // namespace testsupport
