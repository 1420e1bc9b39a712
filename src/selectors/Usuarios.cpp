#include "selectors/Usuarios.h"

#include "app/EstadoSesion.h"
#include "common/mMainTramvalePermisos.h"
#include "platform/db/Connection.h"
#include "platform/runtime/ErrorState.h"

#include <QComboBox>
#include <algorithm>

namespace {

// Whether the user's group may not change the preselected user. A permission that cannot be read
// restricts: the failure to read a restriction must not lift it.
bool FiltroRestringido() {
    const auto &conexion = mMainTramvale::Sesion().ConexionPrincipal;
    if (!conexion || !conexion->isOpen()) return true;
    platform::ErrorState::clear();
    const bool restringido =
        mMainTramvale::ObtenerPermiso(QStringLiteral("No Permitir Modificar Filtro de Usuarios"), false);
    return restringido || platform::ErrorState::isSet();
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
