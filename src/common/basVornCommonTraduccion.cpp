#include "common/basVornCommonTraduccion.h"

#include "common/clsIdiomas.h"
#include "platform/runtime/ErrorState.h"
#include "session/mMainTramvaleIni.h"

namespace basVornCommon {

namespace {
void elegirIdioma(clsIdiomas &idiomas) {
    idiomas.setIdIdioma(mMainTramvale::LeerIniServidor(QStringLiteral("idIdioma"), QStringLiteral("-1")));
}
}  // namespace

void TraducirFormulario(QWidget *ventana) {
    clsIdiomas idiomas;
    elegirIdioma(idiomas);
    idiomas.Traducir(ventana);
}

QString TraducirMensaje(const QString &texto) {
    clsIdiomas idiomas;
    elegirIdioma(idiomas);
    // Languages -1 and 1 are the system's own Spanish: nothing to look up.
    if (idiomas.IdIdioma() == -1 || idiomas.IdIdioma() == 1) return texto;
    try {
        return idiomas.TraducirTexto(texto);
    } catch (const platform::VbError &) {
        // A language database that fails must not turn every question into an error: the
        // message shows untranslated and the real answer comes back.
        return texto;
    }
}

}  // namespace basVornCommon
