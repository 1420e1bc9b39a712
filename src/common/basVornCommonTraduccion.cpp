#include "common/basVornCommonTraduccion.h"

#include "app/mMainTramvaleIni.h"
#include "common/clsIdiomas.h"

namespace basVornCommon {

void TraducirFormulario(QWidget *ventana) {
    clsIdiomas idiomas;
    idiomas.setIdIdioma(mMainTramvale::LeerIniServidor(QStringLiteral("idIdioma"), QStringLiteral("-1")));
    idiomas.Traducir(ventana);
}

}  // namespace basVornCommon
