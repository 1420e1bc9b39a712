#include "generation/Corrida.h"
#include "platform/dialogs/DialogService.h"
#include "session/MsgBoxTraducido.h"

void Corrida::CaminoUnaFila(std::int32_t) {
    // The voucher writer is not in this build: the user is told instead of being left to think
    // that vouchers were made.
    mMainTramvale::MsgBoxTraducido(
        QStringLiteral("La generación de comprobantes todavía no está disponible en esta versión."),
        platform::MsgStyle::Information, QStringLiteral("Ejecutable"));
}
