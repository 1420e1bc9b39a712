#pragma once

#include <QString>

namespace mMainTramvale {

// The program's one message box: the text goes through the installation's language first.
// Returns the button pressed (1 OK ... 7 No).
int MsgBoxTraducido(const QString &texto, int estilo, const QString &titulo = QString());

}  // namespace mMainTramvale
