// How clsFacturas names stored vouchers, finds them by that name and ties an invoice to its
// delivery note.
#include "vouchers/clsFacturas.h"

#include "common/ConsultasComunes.h"
#include "common/basVornCommonCodigos.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "vouchers/EnlaceComprobante.h"

#include <QStringList>

namespace {

using consultas::numero;
namespace SqlQuote = platform::db::SqlQuote;

constexpr long kSubindiceFueraDeIntervalo = 9;

QString tablaDe(bool presupuesto) {
    return presupuesto ? EnlaceComprobante::TablaPresupuestos : EnlaceComprobante::TablaFacturas;
}

// Raises the error itself because QStringList::at must not be called with an index past the end.
// With the text F/V A, asking for word 2 fails here instead of reading outside the list.
QString palabra(const QStringList &palabras, qsizetype i) {
    if (i >= palabras.size())
        throw platform::VbError(kSubindiceFueraDeIntervalo, QStringLiteral("Subíndice fuera del intervalo"));
    return palabras.at(i);
}

}  // namespace

QString clsFacturas::GetNumeroComprobante(std::int32_t iFacura, bool bPresupuesto,
                                          QString &strObservaciones) {
    consultas::Consulta rs(QStringLiteral(" SELECT Tipo, Letra, Boca, Numero, Obs") +
                           QStringLiteral(" FROM ") + tablaDe(bPresupuesto) +
                           QStringLiteral(" WHERE NroInterno = ") + numero(iFacura));
    // Cleared before the test so that a missing voucher does not leave the caller's earlier text
    // in place.
    strObservaciones.clear();
    if (rs.vacia()) return {};
    const auto entero = [&](const char *columna) {
        return consultas::enteroDe(rs.valor(QLatin1String(columna)), QStringLiteral("0"));
    };
    strObservaciones = basFuncionesCompartidas::NullDefault(rs.valor(QStringLiteral("Obs")), QString());
    // The formats set a minimum width, so Boca 1 becomes 0001 and Numero 123 becomes 00000123.
    // GetFacturaIDFromCompleteNumero reads the words back in this order, so both must change
    // together.
    return basVornCommon::TipoComprobanteTexto(static_cast<short>(entero("Tipo")), false) + QLatin1Char(' ') +
           basFuncionesCompartidas::NullDefault(rs.valor(QStringLiteral("Letra")), QString()) +
           QLatin1Char(' ') + platform::Format(entero("Boca"), QStringLiteral("0000")) + QLatin1Char(' ') +
           platform::Format(entero("Numero"), QStringLiteral("00000000"));
}

std::int32_t clsFacturas::GetFacturaIDFromCompleteNumero(const QString &sNumero, bool bPresupuesto) {
    // Blanks in a row are not merged: each extra one gives an empty word and moves the later words
    // along.
    const QStringList palabras = sNumero.split(QLatin1Char(' '));
    qsizetype primera = 0;
    // A condition that holds for every row, so the query can end with AND and a condition even
    // when the text starts with a number and no type is asked for.
    QString condicionTipo = QStringLiteral("'qarvilo' = 'qarvilo'");
    // F/V A 0001 00000123 starts with a word that is not numeric, so it is taken as the type, and
    // the letter, point of sale and number are words 1, 2 and 3.
    if (!platform::IsNumeric(palabra(palabras, 0))) {
        basVornCommon::CondicionTipoComprobante(palabras.at(0), condicionTipo, QStringLiteral("Tipo"),
                                                QStringLiteral("OR"), true);
        primera = 1;
    }
    const QString letra = palabra(palabras, primera);
    const QString boca = palabra(palabras, primera + 1);
    const QString numeroTexto = palabra(palabras, primera + 2);
    // VAL turns the padded texts into numbers, so 0001 matches Boca 1 and 00000123 matches Numero
    // 123.
    const auto id = consultas::primerValor(
        QStringLiteral("SELECT NroInterno FROM ") + tablaDe(bPresupuesto) +
        QStringLiteral(" WHERE Letra = ") + SqlQuote::text(letra) + QStringLiteral(" AND Boca = VAL(") +
        SqlQuote::text(boca) + QStringLiteral(")") + QStringLiteral(" AND Numero = VAL(") +
        SqlQuote::text(numeroTexto) + QStringLiteral(")") + QStringLiteral(" AND ") + condicionTipo);
    return id ? static_cast<std::int32_t>(consultas::enteroDe(*id, QStringLiteral("0"))) : 0;
}

QString clsFacturas::GetFechaComprobante(std::int32_t iFacura, bool bPresupuesto) {
    const auto fecha = consultas::primerValor(QStringLiteral(" SELECT Fecha") + QStringLiteral(" FROM ") +
                                              tablaDe(bPresupuesto) + QStringLiteral(" WHERE NroInterno = ") +
                                              numero(iFacura));
    return fecha ? platform::CStr(*fecha) : QString();
}

bool clsFacturas::RelacionarConRemito(std::int32_t NroInternoFactura, std::int32_t NroInternoRemito) {
    const bool factura = SentenciasEnUnidad::EjecutarMostrandoError(
        QStringLiteral("UPDATE Facturas SET Anterior = ") +
        SqlQuote::text(EnlaceComprobante::FacturaDeRemitos) + QStringLiteral(" WHERE NroInterno = ") +
        numero(NroInternoFactura));
    // The delivery note's side carries the invoice's id, while the invoice only receives a fixed
    // mark, so the id leads from the note to the invoice.
    const bool remito = SentenciasEnUnidad::EjecutarMostrandoError(
        QStringLiteral("UPDATE Facturas SET Siguiente = ") +
        SqlQuote::text(EnlaceComprobante::Texto(QStringLiteral("F"), NroInternoFactura)) +
        QStringLiteral(" WHERE NroInterno = ") + numero(NroInternoRemito));
    return factura && remito;
}
