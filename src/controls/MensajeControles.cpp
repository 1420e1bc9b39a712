/*
 * Passes its three arguments on unchanged and returns the message box's result.
 */
#include "controls/MensajeControles.h"

#include "common/MsgBoxTraducido.h"

namespace controls {

int MostrarMensaje(const QString &texto, int estilo, const QString &titulo) {
    return mMainTramvale::MsgBoxTraducido(texto, estilo, titulo);
}

}  // namespace controls
