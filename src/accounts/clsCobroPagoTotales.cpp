// The period totals of clsCobroPago: read only, one or two sums each.
#include "accounts/SumasDeCaja.h"
#include "accounts/clsCobroPago.h"
#include "common/ConsultasComunes.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"

namespace {

using consultas::numero;
using platform::Currency;

constexpr int kTipoRecibo = 8;
constexpr int kTipoOrdenDePago = 9;
// The same number as kTipoOrdenDePago but matched against another column: this one goes with
// IdMedioPago, the other with Tipo, so the two are not interchangeable.
constexpr int kMedioVarios = 9;
constexpr int kEstadoAcreditado = 2;
constexpr int kEstadoEndosado = 4;

// Each statement passed here must name its sum Total, because the result is read back by that
// alias.
Currency suma(const QString &sql) {
    return SumasDeCaja::Suma(SentenciasEnUnidad::ParaLaConexion(sql, data::ConexionPrincipalAbierta()),
                             QStringLiteral("Total"));
}

// The code a cheque state has in xEstados; nothing without its row.
std::optional<long> estadoDeCheques(const char *valor) {
    // The text goes between the quotes as it stands, so callers pass plain literals without an
    // apostrophe.
    consultas::Consulta estado(
        QStringLiteral("SELECT * FROM xEstados WHERE Tabla = 'CHEQUES' AND Valor = '") +
        QLatin1String(valor) + QStringLiteral("'"));
    // A missing row has to stay distinct from code 0, which is a real state (the portfolio).
    // Callers therefore test whether the optional holds a value, not whether the code is nonzero.
    if (estado.vacia()) return std::nullopt;
    return consultas::enteroDe(estado.valor(QStringLiteral("Estado")), QStringLiteral("0"));
}

// Receipts minus or plus payment orders of one register joined to their headers.
Currency cobrosYPagos(const QString &desdeTablas, const QString &condicion, const QDateTime &desde,
                      const QDateTime &hasta, bool cobrosMenosPagos) {
    // The register table must carry the alias cpm and have Importe and IdCobroPago, and the header
    // table the alias cp. The extra condition is either empty or begins with its own AND, since it
    // is appended after the join.
    const auto deTipo = [&](int tipo) {
        return suma(QStringLiteral(" SELECT Sum(cpm.Importe) AS Total FROM ") + desdeTablas +
                    QStringLiteral(" WHERE cp.Tipo = ") + numero(tipo) +
                    SumasDeCaja::DiasEnteros(QStringLiteral("cp.Fecha"), desde, hasta) +
                    QStringLiteral(" AND cp.IdCobroPago = cpm.IdCobroPago") + condicion +
                    SumasDeCaja::DeLaEmpresaActual(QStringLiteral("cp.")));
    };
    const Currency cobros = deTipo(kTipoRecibo);
    const Currency pagos = deTipo(kTipoOrdenDePago);
    // With receipts of 500 and payment orders of 200 this gives 300 when subtracting and 700 when
    // adding; a subtraction goes negative when more was paid than received.
    return cobrosMenosPagos ? cobros - pagos : cobros + pagos;
}

// Cheques of the register in the current company and branch meeting a condition, over whole days of
// a date column.
Currency deCheques(const QString &condicion, const char *columnaFecha, const QDateTime &desde,
                   const QDateTime &hasta) {
    // Here the condition comes first, right after WHERE, so it must not be empty or begin with
    // AND. The date and company filters are appended to it, so a condition containing OR would
    // need its own parentheses.
    return suma(QStringLiteral(" SELECT Sum(ch.Importe) AS Total FROM RegistroCheques ch WHERE ") +
                condicion +
                SumasDeCaja::DiasEnteros(QStringLiteral("ch.") + QLatin1String(columnaFecha), desde, hasta) +
                SumasDeCaja::DeLaEmpresaActual(QStringLiteral("ch.")));
}

}  // namespace

// The period and the company are taken from the receipt's header, not from the cheque, so a cheque
// received in March counts in March whenever it was deposited. A cheque without a matching header
// drops out through the join.
std::optional<Currency> clsCobroPago::TotalDepositado(const QDateTime &dtDesde, const QDateTime &dtHasta) {
    const std::optional<long> estado = estadoDeCheques("DEPOSITADO");
    if (!estado) return std::nullopt;
    return suma(
        QStringLiteral("SELECT SUM(Ch.Importe) AS Total FROM RegistroCheques Ch, CobrosPagos CP WHERE "
                       "CP.IdCobroPago = Ch.IdCobroPago AND Ch.ChEstado = ") +
        numero(*estado) + QStringLiteral(" AND CP.Tipo = ") + numero(kTipoRecibo) +
        SumasDeCaja::DiasEnteros(QStringLiteral("CP.Fecha"), dtDesde, dtHasta) +
        SumasDeCaja::DeLaEmpresaActual(QStringLiteral("CP.")));
}

// Goes by the state a cheque has now: one that came in during the range but has since left the
// portfolio is not counted, so the total of a past period can change later.
std::optional<Currency> clsCobroPago::TotalCartera(const QDateTime &dtDesde, const QDateTime &dtHasta) {
    const std::optional<long> estado = estadoDeCheques("CARTERA");
    if (!estado) return std::nullopt;
    return deCheques(
        QStringLiteral("ch.ChEstado = ") + numero(*estado) + QStringLiteral(" AND ch.ChPropio = 'N'"),
        "ChFechaIngreso", dtDesde, dtHasta);
}

std::optional<Currency> clsCobroPago::TotalChequesEnCartera(const QDateTime &dtDesde,
                                                            const QDateTime &dtHasta) {
    // The state row must be there, though the portfolio is state 0 whatever it says.
    if (!estadoDeCheques("CARTERA")) return std::nullopt;
    // Wider than the 'N' test of TotalCartera: a cheque whose ChPropio is neither 'N' nor 'S'
    // counts here and not there. A null ChPropio fails both comparisons in SQL and is left out of
    // both totals.
    return deCheques(QStringLiteral("ch.ChEstado = 0 AND ch.ChPropio <> 'S'"), "ChFechaIngreso", dtDesde,
                     dtHasta);
}

Currency clsCobroPago::TotalVarios(const QDateTime &dtDesde, const QDateTime &dtHasta,
                                   bool blnCobrosMenosPagos) {
    // The means filter applies to both the receipt sum and the payment order sum, because
    // cobrosYPagos adds it to each of its two queries.
    return cobrosYPagos(QStringLiteral("CobrosPagos cp, CobrosPagos_Medios cpm"),
                        QStringLiteral(" AND cpm.IdMedioPago = ") + numero(kMedioVarios), dtDesde, dtHasta,
                        blnCobrosMenosPagos);
}

std::optional<Currency> clsCobroPago::TotalTarjetas(const QDateTime &dtDesde, const QDateTime &dtHasta,
                                                    bool blnCobrosMenosPagos) {
    // No extra condition is needed, as the slips have a table of their own; it takes the alias cpm
    // so that the shared query can sum it.
    return cobrosYPagos(QStringLiteral("CobrosPagos cp, RegistroTarjetasCredito cpm"), QString(), dtDesde,
                        dtHasta, blnCobrosMenosPagos);
}

std::optional<Currency> clsCobroPago::TotalChequesAcreditados(const QDateTime &dtDesde,
                                                              const QDateTime &dtHasta) {
    // Filters on FechaMOD, not on the entry date: a cheque that came in during March and last
    // changed in April, when credited, belongs to April.
    return deCheques(QStringLiteral("ch.ChEstado IN (") + numero(kEstadoAcreditado) + QStringLiteral(")"),
                     "FechaMOD", dtDesde, dtHasta);
}

std::optional<Currency> clsCobroPago::TotalChequesEndosados(const QDateTime &dtDesde,
                                                            const QDateTime &dtHasta) {
    // A cheque holds one state at a time, so the same cheque cannot be in this total and in the
    // credited one at once.
    return deCheques(QStringLiteral("ch.ChEstado IN (") + numero(kEstadoEndosado) + QStringLiteral(")"),
                     "FechaMOD", dtDesde, dtHasta);
}

std::optional<Currency> clsCobroPago::TotalChequesPropios(const QDateTime &dtDesde,
                                                          const QDateTime &dtHasta) {
    // Selects by ownership alone, so an own cheque already credited is also in
    // TotalChequesAcreditados when its last change falls in that range; adding the two totals can
    // count it twice.
    return deCheques(QStringLiteral("ch.ChPropio = 'S'"), "ChFechaIngreso", dtDesde, dtHasta);
}
