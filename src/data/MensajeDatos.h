#pragma once

#include <QString>

namespace data {

// Forwards to mMainTramvale::MsgBoxTraducido, the program's one message box.
int MensajeDatos(const QString &texto, int estilo, const QString &titulo = QString());

}  // namespace data
