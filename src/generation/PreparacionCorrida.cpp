/*
 * Checks the window's values and translates voucher types into the tables and states that the run
 * uses. The header table, the line table and LineasEnPresupuestos all rest on the same test of the
 * type, so they cannot disagree about where an origin lives. Only EstadoOrigenProcesado queries
 * the database; the other functions work from their arguments and, for the date question, the
 * clock.
 */
#include "generation/PreparacionCorrida.h"

#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/RuntimeErrors.h"

namespace PreparacionCorrida {

namespace {

// Narrower than the test of the same name in NumeroLibre.cpp: types 14 and 15 raise here instead
// of answering true.
bool EnPresupuestos(std::int32_t tipo) {
    if (tipo == 10 || tipo == 13) return true;
    if (tipo == 1 || tipo == 11) return false;
    // Any other type would name no table the run knows.
    throw platform::RuntimeErrors::error(platform::RuntimeErrors::InvalidCall);
}

}  // namespace

// The text is returned unchanged rather than as the number Val read from it, so later readers have
// to convert it again.
QString ItemsPorComprobante(const QString &texto) {
    return platform::Val(texto) == 0 ? QStringLiteral("-1") : texto;
}

bool ItemsPorComprobanteValidos(const std::array<QString, 2> &ibxItemsPorCom, bool unaFila) {
    // A box that ItemsPorComprobante turned into "-1" fails here too. On the one-row path the
    // second box is not looked at, so whatever it holds cannot stop the run.
    for (std::size_t fila = 0; fila < (unaFila ? 1u : 2u); ++fila)
        if (platform::Val(ibxItemsPorCom[fila]) < 1) return false;
    return true;
}

QString PreguntaFecha(const QString &ibxFecha) {
    // Only the day is compared, so a time of day in the box raises no question.
    if (platform::CDate(ibxFecha).date() == platform::Clock::today()) return QString();
    return QStringLiteral("La fecha de Fecha de Factura '") + ibxFecha +
           QStringLiteral("' difiere de la Fecha de Windows: '") +
           platform::Format(QVariant(platform::Clock::today()), QStringLiteral("dd/mm/yy")) +
           QStringLiteral("'. ¿Continua con la fecha '") + ibxFecha + QStringLiteral("'?");
}

// Unlike the origin functions below, this answers false for a type it does not know instead of
// raising.
bool DestinoPresupuesto(std::int32_t tipo) {
    return tipo == 10 || tipo == 13;
}

std::int32_t EstadoOrigenProcesado(platform::db::Connection &principal, std::int32_t tipoOrigen) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT Factura FROM CambioDeEstadosDeComprobantes WHERE Tipo = ") +
                platform::db::SqlQuote::number(static_cast<long long>(tipoOrigen)),
            principal);
    // No row and a Null value both end as state 2, so a type that was never configured still gets
    // a usable state.
    if (rs.EOF_()) return 2;
    return platform::CLng(basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Factura")), 2));
}

QString TablaOrigen(std::int32_t tipoOrigen) {
    return EnPresupuestos(tipoOrigen) ? QStringLiteral("Presupuestos pre") : QStringLiteral("Facturas pre");
}

QString TablaOrigenArticulos(std::int32_t tipoOrigen) {
    return EnPresupuestos(tipoOrigen) ? QStringLiteral("Presupuestos_Articulos pa")
                                      : QStringLiteral("Facturas_Articulos pa");
}

bool LineasEnPresupuestos(std::int32_t tipoOrigen) {
    return EnPresupuestos(tipoOrigen);
}

}  // namespace PreparacionCorrida
