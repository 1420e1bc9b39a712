/*
 * Builds the SQL conditions that the cash queries share and reads their totals as Currency. The
 * day-range helpers build on one another, with HastaElDia setting the upper bound for all of them.
 * Company and branch come from the session at the moment of each call, so a fragment kept across a
 * company change would still name the old one.
 */
#include "accounts/SumasDeCaja.h"

#include "common/ConsultasComunes.h"
#include "platform/db/SqlQuote.h"
#include "session/EstadoSesion.h"

namespace SumasDeCaja {

using consultas::numero;

platform::Currency Suma(const QString &sql, const QString &campo) {
    consultas::Consulta rs(sql);
    if (rs.vacia()) return {};
    return consultas::monedaDe(rs.valor(campo), QStringLiteral("0"));
}

platform::Currency DeMedio(const QString &columna, std::int16_t iMedio, std::int16_t iCuenta,
                           const QDateTime &desde, const QDateTime &hasta) {
    // The session filter follows a bare AND, so it must hold a complete condition.
    return Suma(QStringLiteral("SELECT SUM(") + columna + QStringLiteral(") AS ImpTotal") +
                    QStringLiteral(" FROM Caja") + QStringLiteral(" WHERE IdMedioPago = ") + numero(iMedio) +
                    (iCuenta == -1 ? QString() : QStringLiteral(" AND IdCuenta = ") + numero(iCuenta)) +
                    DiasEnteros(QStringLiteral("Fecha"), desde, hasta) + QStringLiteral(" AND ") +
                    mMainTramvale::Sesion().FiltroEmpresaSucursal,
                QStringLiteral("ImpTotal"));
}

// The length is that of the unquoted prefix: Caja compares the first 4 characters.
QString CuentaQueEmpiezaCon(const QString &alias, const QString &prefijo) {
    return QStringLiteral(" AND LEFT(") + alias + QStringLiteral(".Descripcion, ") + numero(prefijo.size()) +
           QStringLiteral(") = ") + platform::db::SqlQuote::text(prefijo);
}

QString HastaElDia(const QString &columna, const QDateTime &hasta) {
    // For 31/12/2024 18:30 the bound is 01/01/2025 00:00, exclusive, so a row stamped 23:59 on the
    // 31st still counts.
    return columna + QStringLiteral(" < ") +
           consultas::fechaSql(QDateTime(hasta.date().addDays(1), QTime(0, 0)));
}

QString EntreDias(const QString &columna, const QDateTime &desde, const QDateTime &hasta) {
    return columna + QStringLiteral(" >= ") + consultas::fechaSql(desde) + QStringLiteral(" AND ") +
           HastaElDia(columna, hasta);
}

QString DiasEnteros(const QString &columna, const QDateTime &desde, const QDateTime &hasta) {
    return QStringLiteral(" AND ") + EntreDias(columna, desde, hasta);
}

QString DeLaEmpresaActual(const QString &prefijo) {
    const auto &s = mMainTramvale::Sesion();
    // prefijo is joined directly to the column name, so an alias must bring its dot, as in "C.";
    // empty leaves the columns unqualified.
    return QStringLiteral(" AND ") + prefijo + QStringLiteral("Empresa = ") + numero(s.EmpresaActual) +
           QStringLiteral(" AND ") + prefijo + QStringLiteral("Sucursal = ") + numero(s.SucursalActual);
}

}  // namespace SumasDeCaja
