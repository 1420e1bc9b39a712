#include "common/basVornCommonCotizacion.h"

#include "common/ConsultasComunes.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

namespace basVornCommon {

using consultas::Consulta;
using platform::Currency;

namespace {

const QString Fecha = QStringLiteral("Fecha");
const QString Cotizacion = QStringLiteral("Cotizacion");

QDateTime diaDe(const QVariant &fecha) {
    return QDateTime(platform::CDate(fecha).date(), QTime(0, 0));
}

Currency cotizacionDe(Consulta &consulta) {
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

Currency CotizacionAlMomento(std::int32_t codigoMoneda, QDateTime momento) {
    try {
        if (momento.time() == QTime(0, 0)) momento.setTime(platform::Clock::now().time());
        Consulta consulta(QStringLiteral("SELECT Fecha, Cotizacion") +
                          QStringLiteral(" FROM CotizacionMoneda") + QStringLiteral(" WHERE CodMoneda = ") +
                          consultas::numero(codigoMoneda) + QStringLiteral(" ORDER BY Fecha"));
        Currency cotizacion;
        for (auto &rs = consulta.rs(); !rs.EOF_(); rs.moveNext())
            if (platform::CDate(rs.value(Fecha)) <= momento) cotizacion = cotizacionDe(consulta);
        return cotizacion.isZero() ? Currency(1) : cotizacion;
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
        return Currency();
    }
}

}  // namespace basVornCommon
