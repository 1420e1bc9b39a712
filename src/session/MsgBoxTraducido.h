#pragma once

#include <QString>
#include <functional>

namespace mMainTramvale {

// The program's one message box: the text goes through the installation's language first.
// Returns the button pressed (1 OK ... 7 No).
int MsgBoxTraducido(const QString &texto, int estilo, const QString &titulo = QString());

// The languages live above the session, so start-up installs the translation; until then a text
// shows as it is written.
using TraductorMensajes = std::function<QString(const QString &texto)>;
void EstablecerTraductorMensajes(TraductorMensajes traductor);

}  // namespace mMainTramvale
