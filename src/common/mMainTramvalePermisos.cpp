/*
 * Finds out whether the session's group holds a permission. ValorPermiso reads the stored value
 * and lets errors out; ObtenerPermiso wraps it for callers that need a plain yes or no, turning a
 * missing value or a database error into their default.
 */
#include "common/mMainTramvalePermisos.h"

#include "common/ConsultasComunes.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"

namespace mMainTramvale {

namespace {

QString sentenciaPermiso(const QVariant &permiso) {
    const QString grupo = consultas::numero(Sesion().IdGrupoActual);
    // A text such as "12" is taken as an id, so a permission whose name reads as a number cannot
    // be found by that name.
    if (platform::IsNumeric(permiso))
        return QStringLiteral("SELECT Grupos_Permisos.Valor") + QStringLiteral(" FROM Grupos_Permisos") +
               QStringLiteral(" WHERE Grupos_Permisos.IdGrupo = ") + grupo +
               QStringLiteral(" AND Grupos_Permisos.IdPermiso = ") +
               platform::db::SqlQuote::number(platform::CDbl(permiso));
    const QString nombre = platform::CStr(permiso);
    // Not doubled for MySQL: the sessions run with NO_BACKSLASH_ESCAPES, so a doubled backslash
    // would be two and the name would never be found.
    return QStringLiteral(" SELECT gp.Valor") + QStringLiteral(" FROM Grupos_Permisos gp, Permisos p ") +
           QStringLiteral(" WHERE gp.IdPermiso = p.IdPermiso") + QStringLiteral(" AND   gp.IdGrupo = ") +
           grupo + QStringLiteral(" AND   p.Nombre = ") + platform::db::SqlQuote::text(nombre);
}

}  // namespace

std::optional<bool> ValorPermiso(const QVariant &permiso) {
    consultas::Consulta consulta(sentenciaPermiso(permiso));
    if (consulta.vacia()) return std::nullopt;
    // Both statements select Valor as their only column, so position 0 fits either one.
    const QVariant valor = consulta.rs().field(0).value();
    if (valor.isNull()) return std::nullopt;
    return platform::CBool(valor);
}

bool ObtenerPermiso(const QVariant &permiso, bool porDefecto) {
    const auto &conexion = Sesion().ConexionPrincipal;
    // Tested before any query, so asking without an open connection gives the default with no
    // message.
    if (!conexion || !conexion->isOpen()) return porDefecto;
    try {
        // The default only fills a gap: a stored false stays false even when porDefecto is true.
        return ValorPermiso(permiso).value_or(porDefecto);
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        consultas::RestaurarPuntero();
        MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
        return porDefecto;
    }
}

}  // namespace mMainTramvale
