/*
 * Runs two small look-ups on the main database, each in a form that takes the connection and a
 * form that takes it from the session. They treat trouble differently: the currency symbol is only
 * shown, so its failures end as an empty text, while the delivery-address check lets errors out so
 * that a failure is not taken for a "no".
 */
#include "common/mMainTramvaleConsultas.h"

#include "common/basFuncionesCompartidas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"

namespace mMainTramvale {

QString SimboloMoneda(platform::db::Connection &conexionPrincipal, int codigoMoneda) {
    try {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT Simbolo FROM Monedas WHERE Codigo = ") +
                    platform::db::SqlQuote::number(static_cast<long long>(codigoMoneda)),
                conexionPrincipal);
        if (rs.EOF_()) return {};
        return basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Simbolo")), QString());
    } catch (const platform::VbError &error) {
        // Kept in the error state, since the empty result alone does not tell a failure from a
        // missing currency.
        platform::ErrorState::set(error);
        return {};
    }
}

QString SimboloMoneda(int codigoMoneda) {
    const auto &conexion = Sesion().ConexionPrincipal;
    return conexion ? SimboloMoneda(*conexion, codigoMoneda) : QString();
}

bool UsaDomicilioEntrega(platform::db::Connection &conexionPrincipal, long empresaActual) {
    platform::db::Recordset rs;
    // The name is compared by its first 16 characters in capitals, so "DomicilioEntrega2" matches
    // as well.
    rs.open(QStringLiteral("SELECT IdComodin FROM Comodines WHERE Tabla = 'CLIENTES' AND "
                           "UCase(Left(Nombre,16)) = 'DOMICILIOENTREGA' AND Empresa = ") +
                platform::db::SqlQuote::number(static_cast<long long>(empresaActual)),
            conexionPrincipal);
    // BOF and EOF are both true only when the recordset has no rows.
    return !(rs.BOF() && rs.EOF_());
}

bool UsaDomicilioEntrega() {
    const EstadoSesion &s = Sesion();
    if (!s.ConexionPrincipal)
        throw platform::VbError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
    return UsaDomicilioEntrega(*s.ConexionPrincipal, s.EmpresaActual);
}

}  // namespace mMainTramvale
