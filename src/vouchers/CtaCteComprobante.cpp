/*
 * Posts a voucher to the current account and works out what is still pending on one. GrabarCtaCte
 * turns the voucher type into an operation code and a side of the account, then writes either a
 * single movement for the total or one per instalment of the financing plan, with total and
 * interest split by DividirEnCuotas. The movements use the connection the caller passes and no
 * transaction is opened here, so undoing a partial posting falls to the caller. The global error
 * state is tested on entry and again at the end. Pendiente goes the other way, summing the
 * movements stored in CtaCte.
 */
#include "vouchers/CtaCteComprobante.h"

#include "accounts/clsCtaCte.h"
#include "common/ConsultasComunes.h"
#include "common/basVornCommonCodigos.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "vouchers/basfnMontoComprobante.h"

namespace vouchers {

namespace {

using consultas::numero;
using mMainTramvale::Sesion;
using platform::Currency;

// The only CondicionVenta that is posted; with another one GrabarCtaCte writes no movement.
constexpr std::int32_t kCuentaCorriente = 2;
constexpr int kModuloVencimientosUnicos = 16;

// The operation of a voucher type and the side of the account its amount goes to.
struct Operacion {
    // Empty for a type that has no account operation, which GrabarCtaCte tests before posting.
    QString codigo;
    bool alDebe = true;
    // Exactly one side gets the amount and the other gets zero: 100 under "DC" gives debe 100 and
    // haber 0, under "CC" debe 0 and haber 100.
    Currency debe(Currency monto) const { return alDebe ? monto : Currency(); }
    Currency haber(Currency monto) const { return alDebe ? Currency() : monto; }
};

Operacion operacionDeTipo(std::int32_t tipo) {
    const QString codigo = basVornCommon::OperacionCtaCteDeTipo(static_cast<short>(tipo));
    // Sales invoices and debit notes owe the business; purchase credit notes too. Credit notes of
    // sales and purchase invoices and debit notes are owed by it.
    return {codigo, codigo == QLatin1String("DC") || codigo == QLatin1String("CP")};
}

// AgregarMovimiento is given its dates as text, so they all pass through here to share one
// day-first format.
QString fechaTexto(const QDateTime &fecha) {
    return platform::Format(QVariant(fecha), QStringLiteral("dd/mm/yyyy"));
}

struct Cuota {
    // The number stored in the plan, not the position in the list; movements and error messages
    // carry this one.
    std::int16_t numero = 0;
    QDateTime vencimiento;
};

// The instalments of the plan in their order, each due its days after the voucher's date.
std::vector<Cuota> cuotasDelPlan(std::int32_t idFinanciacion, const QDateTime &fecha,
                                 platform::db::Connection &db2) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM CreditosCuotas") + QStringLiteral(" WHERE IdFinanciacion = ") +
                numero(idFinanciacion) + QStringLiteral(" ORDER BY Cuota"),
            db2);
    std::vector<Cuota> cuotas;
    for (; !rs.EOF_(); rs.moveNext()) {
        // Zero or negative days leave the instalment due on the voucher's own date. With 30 days,
        // a voucher of 10 March falls due on 9 April.
        const long dias = consultas::enteroDe(rs.value(QStringLiteral("DIAS")), QStringLiteral("0"));
        cuotas.push_back({static_cast<std::int16_t>(
                              consultas::enteroDe(rs.value(QStringLiteral("Cuota")), QStringLiteral("0"))),
                          dias > 0 ? fecha.addDays(dias) : fecha});
    }
    return cuotas;
}

// The result is false in every case, so that GrabarCtaCte can show the message and leave in one
// statement.
bool avisarFallo(const QString &mensaje) {
    consultas::RestaurarPuntero();
    mMainTramvale::MsgBoxTraducido(mensaje, platform::MsgStyle::Exclamation, QString());
    return false;
}

}  // namespace

// The last part is what remains after the others, so the parts add up to the amount exactly
// whatever the division rounds. For 100 in 3 parts, with a quotient held as 33.3333, the last one
// is 100 - 66.6666 = 33.3334. A count below 1 gives an empty list, which also avoids dividing by
// zero.
std::vector<Currency> DividirEnCuotas(Currency monto, int n) {
    if (n < 1) return {};
    std::vector<Currency> partes(static_cast<size_t>(n), monto / n);
    partes.back() = monto - partes.front() * (n - 1);
    return partes;
}

bool GrabarCtaCte(const ComprobanteCtaCte &c, platform::db::Connection &db2, int *movimientosDC) {
    // Cleared before the first return, so a caller that passes the counter reads 0 after a failure
    // or when nothing was posted. It is set only once all the movements are written, and only for
    // "DC".
    if (movimientosDC) *movimientosDC = 0;
    // A statement passed over earlier in the output voucher must not be committed with it; the
    // posting's own attempts clear the error state, so it is read first.
    if (platform::ErrorState::number() != 0) return false;
    const Operacion op = operacionDeTipo(c.Tipo);
    const bool deudaDeCliente = op.codigo == QLatin1String("DC");
    if (c.CondicionVenta == kCuentaCorriente && !op.codigo.isEmpty()) {
        clsCtaCte propia;  // it keeps nothing between calls: any instance posts alike
        clsCtaCte &ctaCte = Sesion().oCtaCte ? *Sesion().oCtaCte : propia;
        const auto mover = [&](const QString &fechaDeuda, const QDateTime &vencimiento, std::int16_t cuota,
                               Currency monto, Currency interes) {
            // Set anew on each call, so nothing written to these variables could carry over to the
            // next movement or reach the voucher, which is const.
            std::int32_t empresa = -1;
            std::int32_t sucursal = c.Sucursal;
            QString anulada = QStringLiteral("N");
            return ctaCte.AgregarMovimiento(c.IdCliente, op.codigo, fechaTexto(c.Fecha), fechaDeuda,
                                            fechaTexto(vencimiento), cuota, c.NroInterno, 0, 0, 0,
                                            op.debe(monto), op.haber(monto), QString(), db2, interes, empresa,
                                            sucursal, anulada, QStringLiteral("N"));
        };
        // Without a plan and with this module active, the whole total is posted as instalment 1
        // with no interest. The due date also serves as the debt date here, whereas instalments of
        // a plan use the voucher's date.
        if (Sesion().ModulosActivos[kModuloVencimientosUnicos] && c.IdFinanciacion == 0) {
            if (!mover(fechaTexto(c.Vencimiento), c.Vencimiento, 1, c.Total, Currency()))
                return avisarFallo(QStringLiteral("Error al grabar el Vencimiento") +
                                   QStringLiteral(" en la Cuenta Corriente."));
            if (movimientosDC && deudaDeCliente) *movimientosDC = 1;
        } else {
            // A plan without rows gives n = 0: both splits are then empty, the loop does not run
            // and nothing is posted.
            const std::vector<Cuota> cuotas = cuotasDelPlan(c.IdFinanciacion, c.Fecha, db2);
            const int n = static_cast<int>(cuotas.size());
            const std::vector<Currency> montos = DividirEnCuotas(c.Total, n);
            const std::vector<Currency> intereses = DividirEnCuotas(c.InteresMonto, n);
            // Plan, amounts and interests share the index, as all three have n elements. The first
            // failure stops the loop with the earlier instalments already written, so the caller
            // must not commit after a false.
            for (size_t i = 0; i < cuotas.size(); ++i)
                if (!mover(fechaTexto(c.Fecha), cuotas[i].vencimiento, cuotas[i].numero, montos[i],
                           intereses[i]))
                    return avisarFallo(QStringLiteral("Error al grabar el Vencimiento con") +
                                       QStringLiteral(" la Cuota ") + QString::number(cuotas[i].numero) +
                                       QStringLiteral(" en la Cuenta Corriente."));
            if (movimientosDC && deudaDeCliente) *movimientosDC = n;
        }
    }
    // The state was clean on entry, so a number found now was raised during this call, even if
    // every movement reported success.
    return platform::ErrorState::number() == 0;
}

Currency GetCreditoInteres(std::int32_t IdFinanciacion, Currency Default) {
    consultas::Consulta consulta(QStringLiteral("SELECT * FROM Creditos") +
                                 QStringLiteral(" WHERE IdFinanciacion = ") + numero(IdFinanciacion));
    if (consulta.vacia()) return Default;
    // Default is used twice: as the answer when the plan does not exist, and as text for the
    // default of the Interes value.
    return consultas::monedaDe(consulta.valor(QStringLiteral("Interes")), platform::CStr(Default));
}

Currency Pendiente(std::int32_t Cliente, const QString &Operacion, std::int32_t Comprobante,
                   std::int16_t Cuota, bool EsNotaDeCredito, bool ValorAbsoluto) {
    // Column that links a movement to the voucher: invoices and notes use IdFactura, receipts and
    // payments IdCobroPago. Any other operation throws VbError 5 before a query is run.
    QString clave;
    if (Operacion == QLatin1String("DC") || Operacion == QLatin1String("DP") ||
        Operacion == QLatin1String("CC") || Operacion == QLatin1String("CP"))
        clave = QStringLiteral("IdFactura");
    else if (Operacion == QLatin1String("CO") || Operacion == QLatin1String("PA"))
        clave = QStringLiteral("IdCobroPago");
    else
        throw platform::VbError(5, QStringLiteral("La operación ") + Operacion +
                                       QStringLiteral(" no tiene saldo por comprobante"));
    // The voucher may stand in either of two linking columns: "DC" with voucher 12 looks for
    // IdFactura = 12 or IdFactura2 = 12. The parentheses are needed because AND binds tighter than
    // OR; without them the customer would restrict only the second column.
    const QString base = QStringLiteral("SELECT SUM(Debe - Haber) AS Saldo") +
                         QStringLiteral(" FROM CtaCte") + QStringLiteral(" WHERE (") + clave +
                         QStringLiteral(" = ") + numero(Comprobante) + QStringLiteral(" OR     ") + clave +
                         QStringLiteral("2 = ") + numero(Comprobante) + QStringLiteral(")") +
                         QStringLiteral(" AND IdCliente = ") + numero(Cliente);
    // -1 stands for the whole voucher. For a single instalment, movements stored with Cuota 0
    // count as well.
    const QString deLaCuota =
        Cuota != -1 ? QStringLiteral(" AND (Cuota = ") + numero(Cuota) + QStringLiteral(" OR Cuota = 0)")
                    : QString();
    const QString noAnulado = QStringLiteral(" AND NOT Anulado = 'S'");
    const auto saldo = [](const QString &sql) {
        consultas::Consulta consulta(sql);
        // A SUM over no movements still returns one row, holding Null, so the "0" default matters
        // as well as this test.
        if (consulta.vacia()) return Currency();
        return consultas::redondeoGeneral(
            consultas::monedaDe(consulta.valor(QStringLiteral("Saldo")), QStringLiteral("0")));
    };
    Currency resultado;
    // A credit note's balance is its own amount less what has been applied, counting only
    // movements with a second invoice. The sign of the applied sum is dropped, so a note of 500
    // with -120 or 120 applied leaves 380.
    if (EsNotaDeCredito) {
        Currency gravado, neto;
        const Currency monto = basfnMontoComprobante::fnMontoComprobante(
            Comprobante, true, false, false, true, true, true, true, gravado, neto, true, false);
        const Currency aplicado =
            saldo(base + QStringLiteral(" AND IdFactura2 <> 0 ") + noAnulado + deLaCuota);
        resultado = monto - (aplicado < Currency() ? -aplicado : aplicado);
    } else {
        resultado = saldo(base + noAnulado + deLaCuota);
    }
    // "DP" amounts are posted to haber, so an open debt comes out negative: 300 in haber and 100
    // in debe give -200, returned as 200. The absolute value is taken after this change of sign.
    if (Operacion == QLatin1String("DP")) resultado = -resultado;
    if (ValorAbsoluto && resultado < Currency()) resultado = -resultado;
    return resultado;
}

}  // namespace vouchers
