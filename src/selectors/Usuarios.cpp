#include "selectors/Usuarios.h"

#include "common/mMainTramvalePermisos.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

#include <QComboBox>
#include <algorithm>

namespace {

// Whether the user's group may not change the preselected user. A permission that cannot be read
// restricts: failing to read a restriction must not lift it.
bool FiltroRestringido() {
    try {
        return mMainTramvale::ValorPermiso(QStringLiteral("No Permitir Modificar Filtro de Usuarios"))
            .value_or(false);
    } catch (const platform::VbError &error) {
        mMainTramvale::MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation);
        return true;
    }
}

}  // namespace

Usuarios::Usuarios(QWidget *parent)
    : ComboMaestro(parent, QStringLiteral("Usuario:"), QStringLiteral("cboUsuarios")) {
    cboUsuarios = lista();
    const auto &sesion = mMainTramvale::Sesion();
    Llenar({QStringLiteral("Usuarios"), QStringLiteral("Nombre"), QStringLiteral("IdUsuario"),
            QStringLiteral(" Inactivo <> 'S'"), QStringLiteral("(Todos los Usuarios)"), QString(),
            QStringLiteral("Nombre")});
    // A user who is not listed (inactive or deleted) is shown as no choice, never as another user.
    cboUsuarios->setCurrentIndex(
        std::max(ListasMaestras::PosicionDe(cboUsuarios, sesion.IdUsuarioActual), 0));
    if (!sesion.SinRestriccionUsuario) cboUsuarios->setEnabled(!FiltroRestringido());
    platform::ErrorState::clear();
}
