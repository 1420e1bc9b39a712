#include "controls/MensajeControles.h"

#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"

namespace controls {

int MostrarMensaje(const QString &texto, int estilo, const QString &titulo) {
    // Showing a message clears the record of the last trapped failure.
    platform::ErrorState::clear();
    return platform::Dialogs().messageBox(texto, estilo, titulo);
}

}  // namespace controls
