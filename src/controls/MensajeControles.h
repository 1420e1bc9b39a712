#pragma once

#include <QString>

namespace controls {

// The one way the controls show a message. It goes to the platform box until the program's
// translated box exists; switching is a change here only.
int MostrarMensaje(const QString &texto, int estilo, const QString &titulo);

}  // namespace controls
