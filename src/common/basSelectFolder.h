#pragma once

#include <QString>

class QWidget;

namespace basSelectFolder {

// The folder the user chooses under the title, or an empty text when cancelled. The dialog
// offers file-system folders only and opens on `inicio` (empty: where the system's dialog opens by
// itself).
QString SeleccionarCarpeta(QWidget *owner, const QString &titulo, const QString &inicio = QString());

}  // namespace basSelectFolder
