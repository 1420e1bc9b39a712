#pragma once

#include <QString>

namespace controls {

// Forwards to mMainTramvale::MsgBoxTraducido, the program's one message box.
int MostrarMensaje(const QString &texto, int estilo, const QString &titulo);

}  // namespace controls
