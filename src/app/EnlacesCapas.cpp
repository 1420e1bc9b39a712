#include "app/EnlacesCapas.h"

#include "app/AvisoOtraTerminal.h"
#include "common/basVornCommonCorreo.h"
#include "common/basVornCommonTraduccion.h"
#include "controls/frmMess.h"
#include "data/clsLog.h"
#include "mainwindow/InstalarRevision.h"
#include "mainwindow/frmMain.h"
#include "platform/db/ParallelReaders.h"
#include "platform/printer/FamiliasImpresas.h"
#include "platform/printer/ServidorCups.h"
#include "printing/CR10.h"
#include "printing/EnvioCorreo.h"
#include "selectors/InstalarControles.h"
#include "session/AvisoEspera.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"
#include "taxes/PedidoInforme.h"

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
    // The lookup's parallel reads, a font that prints with another family than its own and what the
    // print server did with held jobs are said in the activity log.
    const auto registrar = [](const QString &texto) {
        RegistrarActividad(static_cast<long>(AccionLog::Normal), texto);
    };
    platform::db::ParallelReaders::installLog(registrar);
    platform::printer::FamiliasImpresas::establecerAviso(registrar);
    platform::printer::ServidorCups::establecerAviso(registrar);
    selectors::InstalarControles();
    mainwindow::InstalarRevision();
    // The report window mails its exports through the family's mail client.
    EnvioCorreo::Instalar([](QString para, QString asunto, QString cuerpo, QString adjuntos) {
        return basVornCommon::EnviarCorreoMAPI(para, asunto, cuerpo, adjuntos);
    });
    // The withholding certificates print through the report window and the main window's older
    // report control.
    PedidosInforme::EstablecerVentanaInformes([](const PedidoInforme &p) {
        CR10 &cr = CR10::Instancia();
        PedidosInforme::Llenar(cr, p);
        cr.PrintReport();
    });
    PedidosInforme::EstablecerControlInformes([](const PedidoInforme &p) {
        platform::report::CrystalReport &cr = frmMain::Instancia().cr;
        PedidosInforme::Llenar(cr, p);
        cr.PrintReport();
    });
}

}  // namespace mMainTramvale
