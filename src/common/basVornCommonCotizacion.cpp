#include "common/basVornCommonCotizacion.h"

#include "common/ConsultaFija.h"
#include "common/ConsultasComunes.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/ValueRules.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <QStringBuilder>

namespace basVornCommon {

using consultas::Consulta;
using platform::Currency;

namespace {

const QString Fecha = QStringLiteral("Fecha");
const QString Cotizacion = QStringLiteral("Cotizacion");

QDateTime diaDe(const QVariant &fecha) {
    return QDateTime(platform::CDate(fecha).date(), QTime(0, 0));
}

template <typename C>
Currency cotizacionDe(C &consulta) {
    return consultas::monedaDe(consulta.valor(Cotizacion), QStringLiteral("0"));
}

}  // namespace

Currency CotizacionDelDia(std::int32_t &codigoMoneda, QDateTime &dia) {
    Consulta consulta(QStringLiteral("SELECT * FROM CotizacionMoneda WHERE CodMoneda = ") +
                      consultas::numero(codigoMoneda) + QStringLiteral(" ORDER BY Fecha"));
    basFuncionesCompartidasADO::MoverPrimero(&consulta.rs());
    if (consulta.vacia()) return Currency(1);
    auto &rs = consulta.rs();
    if (diaDe(rs.value(Fecha)) > dia) return Currency(1);
    Currency cotizacion = cotizacionDe(consulta);
    for (; !rs.EOF_(); rs.moveNext()) {
        const QDateTime diaFila = diaDe(rs.value(Fecha));
        if (diaFila > dia) break;
        cotizacion = cotizacionDe(consulta);
        if (diaFila == dia) break;
    }
    return cotizacion;
}

namespace {

// The newest rate at or before the moment, as the rows read in date order give it; 1 when it
// is none or zero.
Currency ultimaHasta(consultas::ConsultaFija &consulta, const QDateTime &momento) {
    Currency cotizacion;
    for (; !consulta.fin(); consulta.siguiente())
        if (platform::CDate(consulta.valor(Fecha)) <= momento) cotizacion = cotizacionDe(consulta);
    return cotizacion.isZero() ? Currency(1) : cotizacion;
}

}  // namespace

Currency CotizacionAlMomento(std::int32_t codigoMoneda, QDateTime momento) {
    try {
        if (momento.time() == QTime(0, 0)) momento.setTime(platform::Clock::now().time());
        const QString moneda = consultas::numero(codigoMoneda);
        const QString deLaMoneda =
            QStringLiteral("SELECT Fecha, Cotizacion FROM CotizacionMoneda WHERE CodMoneda = ") + moneda;
        if (momento.isValid()) {
            // Only the one rate that can be the answer, the newest up to the moment's next whole
            // second (a currency has one rate per date): a rate of that second after the moment
            // leaves the answer to the read of them all.
            const int milesimas = momento.time().msec();
            const QDateTime hasta = milesimas == 0 ? momento : momento.addMSecs(1000 - milesimas);
            consultas::ConsultaFija ultima(
                deLaMoneda %
                QLatin1String(" AND Fecha = (SELECT Max(Fecha) FROM CotizacionMoneda WHERE "
                              "CodMoneda = ") %
                moneda % QLatin1String(" AND Fecha <= '") % platform::db::ValueRules::storedDate(hasta) %
                QLatin1String("')"));
            if (ultima.vacia()) return Currency(1);
            if (platform::CDate(ultima.valor(Fecha)) <= momento) return ultimaHasta(ultima, momento);
        }
        consultas::ConsultaFija todas(deLaMoneda + QStringLiteral(" ORDER BY Fecha"));
        return ultimaHasta(todas, momento);
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
        return Currency();
    }
}

}  // namespace basVornCommon
