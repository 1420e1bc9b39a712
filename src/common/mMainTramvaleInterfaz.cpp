#include "common/mMainTramvaleInterfaz.h"

#include "app/EstadoSesion.h"
#include "common/MsgBoxTraducido.h"
#include "mainwindow/frmMain.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"

namespace mMainTramvale {

void MostrarEnBarraEstado(int panel, QString &texto) {
    if (panel == 1 && (texto.isEmpty() || texto == QLatin1String("Listo.")))
        texto =
            Sesion().NombreDSN.isEmpty() ? QStringLiteral("v") + Sesion().VersionBase : QStringLiteral("SQL");
    // Before the main window exists the text is only informative and goes nowhere; a panel that
    // does not exist is passed over by the window.
    if (frmMain::Existe()) frmMain::Instancia().SetPanelText(panel, texto);
    platform::ErrorState::clear();
}

bool Confirmar(const QString &pregunta) {
    return MsgBoxTraducido(pregunta, platform::MsgStyle::YesNo | platform::MsgStyle::Question,
                           QStringLiteral("Confirmacion")) == platform::MsgAnswer::Yes;
}

void ProcedimientoVacio() {}
void ProcedimientoVacio3(const QVariant &, const QVariant &, const QVariant &) {}
void ProcedimientoVacioForm(QWidget *) {}

}  // namespace mMainTramvale
