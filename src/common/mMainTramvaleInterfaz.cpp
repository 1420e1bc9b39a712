#include "common/mMainTramvaleInterfaz.h"

#include "app/EstadoSesion.h"
#include "common/MsgBoxTraducido.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"

namespace mMainTramvale {

namespace {

std::function<void(int, const QString &)> &escritorBarra() {
    static std::function<void(int, const QString &)> escritor;
    return escritor;
}

}  // namespace

void RegistrarBarraEstado(std::function<void(int panel, const QString &texto)> escritor) {
    escritorBarra() = std::move(escritor);
}

void MostrarEnBarraEstado(int panel, QString &texto) {
    if (panel == 1 && (texto.isEmpty() || texto == QLatin1String("Listo.")))
        texto =
            Sesion().NombreDSN.isEmpty() ? QStringLiteral("v") + Sesion().VersionBase : QStringLiteral("SQL");
    try {
        if (escritorBarra()) escritorBarra()(panel, texto);
    } catch (...) {
        // A window not loaded or a panel that does not exist: the text is only informative.
    }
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
