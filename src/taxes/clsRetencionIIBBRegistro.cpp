// The gross-income-tax withholdings recorded on payments, one certificate number each.
#include "accounts/NumeroCompartido.h"
#include "common/ConsultasComunes.h"
#include "data/ClaveSiguiente.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "platform/db/Connection.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "session/EstadoSesion.h"
#include "taxes/clsRetencionIIBB.h"

using consultas::numero;

// Records a withholding and returns its new certificate number. On failure it shows the error and
// returns 0, so callers must not take 0 for a certificate.
std::int32_t clsRetencionIIBB::GrabarRetencion(const QVariant &lngIdCobroPago, double Monto,
                                               std::int16_t IdProv) {
    const mMainTramvale::EstadoSesion &sesion = mMainTramvale::Sesion();
    std::int32_t nro = 0;
    const bool grabada = SentenciasEnUnidad::EjecutarSolo([&] {
        // Converted before a number is requested, so an unusable payment id stops the work before
        // anything is inserted.
        const std::int32_t pago = platform::CLng(lngIdCobroPago);
        // Limits the numbering to the current company and branch; two branches can therefore hold
        // the same number, and ImprimirRetencion searches by all three values.
        const QString empresaSucursal = QStringLiteral("Empresa = ") + numero(sesion.EmpresaActual) +
                                        QStringLiteral(" AND Sucursal = ") + numero(sesion.SucursalActual);
        platform::db::Connection &db = data::ConexionPrincipalAbierta();
        // One function proposes the number and the other inserts the row with whichever number it
        // is handed. The insert must use its parameter, because nro is assigned only once Grabar
        // returns.
        nro = NumeroCompartido::Grabar(
            QStringLiteral("Retenciones_IIBB"),
            [&] {
                return data::ClaveSiguiente(QStringLiteral("Retenciones_IIBB"),
                                            QStringLiteral("NroRetencion"), db, empresaSucursal);
            },
            [&](std::int32_t numeroRetencion) {
                db.execute(SentenciasEnUnidad::ParaLaConexion(
                    QStringLiteral("INSERT INTO Retenciones_IIBB "
                                   "(NroRetencion,Empresa,Sucursal,IdCobropago,Monto,IdProv) "
                                   "VALUES (") +
                        numero(numeroRetencion) + QLatin1Char(',') + numero(sesion.EmpresaActual) +
                        QLatin1Char(',') + numero(sesion.SucursalActual) + QLatin1Char(',') + numero(pago) +
                        QLatin1Char(',') + consultas::importeSql(platform::Currency::fromDouble(Monto)) +
                        QLatin1Char(',') + numero(IdProv) + QLatin1Char(')'),
                    db));
            });
        return true;
    });
    if (grabada) return nro;
    SentenciasEnUnidad::MostrarError();
    return 0;
}

// Groups the withholdings by payment and returns the row count of one group with more than one: a
// payment with three rows gives 3. Zero means no payment repeats.
std::int32_t clsRetencionIIBB::CantidadRetencionesDuplicadas() {
    const auto tot = consultas::primerValor(QStringLiteral(
        "SELECT Count(*) AS Tot FROM Retenciones_IIBB GROUP BY IdCobroPago HAVING Count(*) > 1"));
    return tot ? static_cast<std::int32_t>(consultas::enteroDe(*tot, QStringLiteral("0"))) : 0;
}

// Filters by payment alone, so every withholding of that payment goes, whatever its number,
// company or branch.
bool clsRetencionIIBB::Eliminar_Retencion(std::int32_t lngIdCobroPago) {
    return SentenciasEnUnidad::EjecutarMostrandoError(
        QStringLiteral("DELETE FROM Retenciones_IIBB WHERE IdCobroPago = ") + numero(lngIdCobroPago));
}

// Returns -1 when the payment has no withholding or its number is Null, unlike GrabarRetencion,
// which signals failure with 0. No order is set, so a payment with several rows has no defined
// choice among them.
std::int32_t clsRetencionIIBB::ObtenerNroRetencioDelPago(std::int32_t lngIdCobroPago) {
    const auto nro = consultas::primerValor(
        QStringLiteral("SELECT NroRetencion FROM Retenciones_IIBB WHERE IdCobroPago= ") +
        numero(lngIdCobroPago));
    return nro ? static_cast<std::int32_t>(consultas::enteroDe(*nro, QStringLiteral("-1"))) : -1;
}
