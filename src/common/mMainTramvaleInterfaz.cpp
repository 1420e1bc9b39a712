#include "common/mMainTramvaleInterfaz.h"

#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

namespace mMainTramvale {

namespace {
EscritorBarraEstado &barraEstado() {
    static EscritorBarraEstado actual;
    return actual;
}
LectorBarraEstado &lectorBarraEstado() {
    static LectorBarraEstado actual;
    return actual;
}
}  // namespace

void EstablecerLectorBarraEstado(LectorBarraEstado lector) {
    lectorBarraEstado() = std::move(lector);
}

QString TextoBarraEstado(int panel) {
    if (!lectorBarraEstado()) return QString();
    try {
        return lectorBarraEstado()(panel);
    } catch (const std::exception &) {
        return QString();
    }
}

void MostrarEnBarraEstado(int panel, const QString &texto) {
    QString copia = texto;
    MostrarEnBarraEstado(panel, copia);
}

void EstablecerBarraEstado(EscritorBarraEstado escritor) {
    barraEstado() = std::move(escritor);
}

void MostrarEnBarraEstado(int panel, QString &texto) {
    if (panel == 1 && (texto.isEmpty() || texto == QLatin1String("Listo.")))
        texto = Sesion().EsMySQL() ? QStringLiteral("SQL") : QStringLiteral("v") + Sesion().VersionBase;
    // Before the main window exists the text is only informative and goes nowhere; a panel that
    // does not exist is passed over by the window.
    if (barraEstado()) barraEstado()(panel, texto);
    platform::ErrorState::clear();
}

// The standard box, not MsgBoxTraducido: the prompt shows as its caller wrote it.
bool Confirmar(const QString &pregunta) {
    return platform::Dialogs().messageBox(pregunta, platform::MsgStyle::YesNo | platform::MsgStyle::Question,
                                          QStringLiteral("Confirmacion")) == platform::MsgAnswer::Yes;
}

void ProcedimientoVacio() {}
void ProcedimientoVacio3(const QVariant &, const QVariant &, const QVariant &) {}
void ProcedimientoVacioForm(QWidget *) {}

}  // namespace mMainTramvale
