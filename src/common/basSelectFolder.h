#pragma once

#include <QString>

class QWidget;

namespace basSelectFolder {

// The folder the user chooses under the title, or an empty text when cancelled. The dialog
// offers file-system folders only.
QString SeleccionarCarpeta(QWidget *owner, const QString &titulo);

}  // namespace basSelectFolder
