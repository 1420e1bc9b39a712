#include "app/EnlacesCapas.h"

#include "app/AvisoOtraTerminal.h"
#include "common/basVornCommonTraduccion.h"
#include "controls/frmMess.h"
#include "mainwindow/InstalarRevision.h"
#include "selectors/InstalarControles.h"
#include "session/AvisoEspera.h"
#include "session/MsgBoxTraducido.h"

#include <QLabel>

namespace mMainTramvale {

void InstalarEnlacesCapas() {
    EstablecerTraductorMensajes(basVornCommon::TraducirMensaje);
    EstablecerDetalleEspera([](const QString &texto) {
        QLabel *linea = frmMess::Instancia().Label2;
        linea->setText(texto);
        linea->repaint();
    });
    InstalarAvisoOtraTerminal();
    selectors::InstalarControles();
    mainwindow::InstalarRevision();
}

}  // namespace mMainTramvale
