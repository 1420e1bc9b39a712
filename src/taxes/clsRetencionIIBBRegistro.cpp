// The gross-income-tax withholdings recorded on payments, one certificate number each.
#include "accounts/ClaveNueva.h"
#include "accounts/SentenciasEnUnidad.h"
#include "common/ConsultasComunes.h"
#include "data/ConexionPrincipal.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "taxes/clsRetencionIIBB.h"

#include <algorithm>

using consultas::numero;

namespace {

// The highest number of the current company and branch plus one; 1 for the first.
std::int32_t proximoNumero() {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    const auto mayor = consultas::primerValor(
        QStringLiteral("SELECT Max(NroRetencion) FROM Retenciones_IIBB WHERE Empresa = ") +
        numero(sesion.EmpresaActual) + QStringLiteral(" AND Sucursal = ") + numero(sesion.SucursalActual));
    return static_cast<std::int32_t>(mayor ? consultas::enteroDe(*mayor, QStringLiteral("0")) : 0) + 1;
}

}  // namespace

std::int32_t clsRetencionIIBB::GrabarRetencion(const QVariant &lngIdCobroPago, double Monto,
                                               std::int16_t IdProv) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    platform::ErrorState::clear();
    std::int32_t nro = 0;
    try {
        const std::int32_t pago = platform::CLng(lngIdCobroPago);
        for (int intento = 1;; ++intento) {
            nro = std::max(proximoNumero(), nro + 1);
            try {
                platform::db::Connection &db = data::ConexionPrincipalAbierta();
                db.execute(SentenciasEnUnidad::ParaLaConexion(
                    QStringLiteral("INSERT INTO Retenciones_IIBB "
                                   "(NroRetencion,Empresa,Sucursal,IdCobropago,Monto,IdProv) "
                                   "VALUES (") +
                        numero(nro) + QLatin1Char(',') + numero(sesion.EmpresaActual) + QLatin1Char(',') +
                        numero(sesion.SucursalActual) + QLatin1Char(',') + numero(pago) + QLatin1Char(',') +
                        consultas::importeSql(platform::Currency::fromDouble(Monto)) + QLatin1Char(',') +
                        numero(IdProv) + QLatin1Char(')'),
                    db));
                return nro;
            } catch (const platform::VbError &e) {
                platform::ErrorState::set(e);
                if (!ClaveNueva::FueClaveDuplicada() || intento == ClaveNueva::IntentosPorClaveDuplicada)
                    throw;
            }
            ClaveNueva::EsperarTrasDuplicado(intento);
        }
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        SentenciasEnUnidad::MostrarError();
    }
    return 0;
}

std::int32_t clsRetencionIIBB::CantidadRetencionesDuplicadas() {
    const auto tot = consultas::primerValor(QStringLiteral(
        "SELECT Count(*) AS Tot FROM Retenciones_IIBB GROUP BY IdCobroPago HAVING Count(*) > 1"));
    return tot ? static_cast<std::int32_t>(consultas::enteroDe(*tot, QStringLiteral("0"))) : 0;
}

bool clsRetencionIIBB::Eliminar_Retencion(std::int32_t lngIdCobroPago) {
    return ObjetoDB().Execute(
        QStringLiteral("DELETE FROM Retenciones_IIBB WHERE IdCobroPago = ") + numero(lngIdCobroPago), true);
}

std::int32_t clsRetencionIIBB::ObtenerNroRetencioDelPago(std::int32_t lngIdCobroPago) {
    const auto nro = consultas::primerValor(
        QStringLiteral("SELECT NroRetencion FROM Retenciones_IIBB WHERE IdCobroPago= ") +
        numero(lngIdCobroPago));
    return nro ? static_cast<std::int32_t>(consultas::enteroDe(*nro, QStringLiteral("-1"))) : -1;
}
