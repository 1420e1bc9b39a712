#include "generation/CorridaGeneracion.h"

#include "platform/dialogs/DialogService.h"
#include "session/MsgBoxTraducido.h"

namespace CorridaGeneracion {

void GenerarComprobantes(const ValoresVentanaPrincipal &, VentanaGeneracion &) {
    // The writing of destination vouchers is not in this build: the user is told instead of being
    // left to think that vouchers were made.
    mMainTramvale::MsgBoxTraducido(
        QStringLiteral("La generación de comprobantes todavía no está disponible en esta versión."),
        platform::MsgStyle::Information, QStringLiteral("Ejecutable"));
}

}  // namespace CorridaGeneracion
