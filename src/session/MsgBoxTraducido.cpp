/*
 * Shows a message box after passing its text, but not its title, through the installed translation
 * function. The error state is cleared once the box is answered, so callers must read any error
 * details beforehand.
 */
#include "session/MsgBoxTraducido.h"

#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"

namespace mMainTramvale {

namespace {
TraductorMensajes &traductor() {
    static TraductorMensajes actual;
    return actual;
}
}  // namespace

void EstablecerTraductorMensajes(TraductorMensajes nuevo) {
    traductor() = std::move(nuevo);
}

int MsgBoxTraducido(const QString &texto, int estilo, const QString &titulo) {
    const QString mostrado = traductor() ? traductor()(texto) : texto;
    const int respuesta = platform::Dialogs().messageBox(mostrado, estilo, titulo);
    platform::ErrorState::clear();
    return respuesta;
}

}  // namespace mMainTramvale
