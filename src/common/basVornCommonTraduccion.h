#pragma once

#include <QString>

class QWidget;

namespace basVornCommon {

// Translates a window into the installation's language as it loads.
void TraducirFormulario(QWidget *ventana);

// A message text in the installation's language; the text itself for the system's own Spanish.
QString TraducirMensaje(const QString &texto);

}  // namespace basVornCommon
