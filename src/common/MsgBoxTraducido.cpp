#include "common/MsgBoxTraducido.h"

#include "app/mMainTramvaleIni.h"
#include "common/clsIdiomas.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"

namespace mMainTramvale {

int MsgBoxTraducido(const QString &texto, int estilo, const QString &titulo) {
    QString mostrado = texto;
    clsIdiomas idiomas;
    idiomas.setIdIdioma(LeerIniServidor(QStringLiteral("idIdioma"), QStringLiteral("-1")));
    // Languages -1 and 1 are the system's own Spanish: nothing to look up.
    if (idiomas.IdIdioma() != -1 && idiomas.IdIdioma() != 1) {
        try {
            mostrado = idiomas.TraducirTexto(texto);
        } catch (const platform::VbError &) {
            // A language database that fails must not turn every question into an error: the
            // message shows untranslated and the real answer comes back.
            mostrado = texto;
        }
    }
    const int respuesta = platform::Dialogs().messageBox(mostrado, estilo, titulo);
    platform::ErrorState::clear();
    return respuesta;
}

}  // namespace mMainTramvale
