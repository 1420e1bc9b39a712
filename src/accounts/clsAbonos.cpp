/*
 * Answers every removal request with a notice and false, ignoring both identifiers it receives.
 */
#include "accounts/clsAbonos.h"

#include "platform/dialogs/DialogService.h"
#include "session/MsgBoxTraducido.h"

bool clsAbonos::EliminarAbonos(std::int32_t, std::int32_t) {
    mMainTramvale::MsgBoxTraducido(QStringLiteral("Opcion en desarrollo"), platform::MsgStyle::Information);
    return false;
}
