#include "data/MensajeDatos.h"

#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"

namespace data {

int MensajeDatos(const QString &texto, int estilo, const QString &titulo) {
    const int respuesta = platform::Dialogs().messageBox(texto, estilo, titulo);
    platform::ErrorState::clear();
    return respuesta;
}

}  // namespace data
