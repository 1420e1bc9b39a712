/*
 * Computes a current-account balance in two stages. One statement selects the candidate rows of
 * CtaCte, and each row is then kept or dropped by a second lookup, on its voucher or on its
 * receipt, before its Debe and Haber are added up. Rejected cheques come from a separate query and
 * are joined to the result last, with a sign that depends on the side. Company, current branch and
 * database dialect are read from the session while the statements are built, so the same arguments
 * can give another balance after the session changes.
 */
#include "common/mMainTramvaleSaldo.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "common/basVornCommonCodigos.h"
#include "common/basVornCommonTablas.h"
#include "data/basMySQL.h"
#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"

namespace mMainTramvale {

using consultas::Consulta;
using consultas::numero;
using platform::Currency;

namespace {

// The comparison is exact: a lower-case "c" is taken as the supplier side.
bool esCliente(const QString &lado) {
    return lado == QLatin1String("C");
}

// Text for use after an "AND". It names the column through the alias rc, so every statement that
// includes it must give that alias to the table holding Sucursal.
QString condicionSucursal(std::int32_t sucursal) {
    // With no branch asked for, a comparison that is true for every row keeps the preceding "AND"
    // valid.
    if (sucursal == SinCondicion) return QStringLiteral(" 'nothing' = 'nothing'");
    // -1 is replaced by the session's branch here; other numbers go into the statement as they
    // are.
    return QStringLiteral(" rc.Sucursal = ") + numero(sucursal == -1 ? Sesion().SucursalActual : sucursal);
}

// Both dialects compare dates: MySQL's DATEVALUE turns the regional text into a DATE, as Jet's does.
QString hastaElDia(const QString &columna, const QDateTime &fecha) {
    // Begins with "AND", so it can only follow a condition already in the statement. The day
    // itself is included.
    return QStringLiteral(" AND ") + columna +
           (mMainTramvale::Sesion().EsMySQL() ? QStringLiteral(" <= DATEVALUE(")
                                              : QStringLiteral(" <= DateValue(")) +
           consultas::fechaCorta(fecha) + QStringLiteral(")");
}

// Builds one of two statements. The full one picks the operations that belong to the side; the
// unimputed one picks rows by their voucher links and does not consult lado. Both return the same
// five columns, which the summing loop reads by name.
QString sentenciaMovimientos(std::int32_t IdCliente, const QString &lado, std::int32_t sucursal,
                             bool soloNoImputados, bool hastaFecha, const QDateTime &fecha) {
    QString sql = QStringLiteral("SELECT Operacion, IdFactura, IdCobroPago, Debe, Haber") +
                  QStringLiteral(" FROM CtaCte rc") + QStringLiteral(" WHERE IdCliente = ") +
                  numero(IdCliente);
    // Kept apart because both statements need it, each after its own conditions.
    const QString empresaSucursal = QStringLiteral(" AND Empresa = ") + numero(Sesion().EmpresaActual) +
                                    QStringLiteral(" AND ") + condicionSucursal(sucursal);
    if (!soloNoImputados) {
        // A customer's rows are DC, CC and CO, a supplier's DP, CP and PA. Other operations never
        // reach the full balance.
        sql += QStringLiteral(" AND Operacion IN (") +
               (esCliente(lado) ? QStringLiteral("'DC','CC', 'CO'") : QStringLiteral("'DP','CP', 'PA'")) +
               QStringLiteral(")") + empresaSucursal;
        if (hastaFecha)
            sql += QStringLiteral(" AND Fecha <= DateValue(") + consultas::fechaCorta(fecha) + ")";
        sql += QStringLiteral(" AND Anulado <> 'S'");
        // Only this statement goes through ConvertirSQL, which is why its date condition is
        // written in one form. The unimputed statement below chooses its date function by dialect
        // in hastaElDia and is returned without conversion.
        return basMySQL::ConvertirSQL(sql, Sesion().TipoBase);
    }
    // A row is unimputed when both voucher links are 0. For CP and CC only IdFactura2 has to be 0:
    // a CC row with IdFactura = 15 and IdFactura2 = 0 is taken, a DC row with the same values is
    // not. The outer parentheses keep the OR from escaping the customer, company and date
    // conditions.
    sql += QStringLiteral(" AND (   (IdFactura = 0 AND IdFactura2 = 0)") +
           QStringLiteral("      OR ( (Operacion = '") + QStringLiteral("CP") +
           QStringLiteral("' OR Operacion = '") + QStringLiteral("CC") +
           QStringLiteral("') AND IdFactura2 = 0 ) ) ") + empresaSucursal;
    if (hastaFecha) sql += hastaElDia(QStringLiteral("Fecha"), fecha);
    return sql + QStringLiteral(" AND Anulado <> 'S'");
}

// Decides which link of the row is checked: IdFactura for these four operations, IdCobroPago for
// any other, such as CO and PA.
bool esMovimientoDeComprobante(const QString &operacion) {
    return operacion == QLatin1String("DC") || operacion == QLatin1String("DP") ||
           operacion == QLatin1String("CC") || operacion == QLatin1String("CP");
}

// A voucher movement counts when its voucher is in the current company and branch and is not a
// delivery note or a stock voucher.
bool cuentaComprobante(const QVariant &IdFactura) {
    // A Null link is looked up as voucher 0. The type comes back as text, and empty text means
    // that no type was found.
    const QString tipo = basVornCommon::ObtenerValorCampo(
        QStringLiteral("Facturas"), QStringLiteral("NroInterno"),
        numero(platform::CLng(basFuncionesCompartidas::NullDefault(IdFactura, QStringLiteral("0")))),
        QStringLiteral("Tipo"), -1, -1, QString(), QString());
    // Without a type the movement is left out of the balance.
    if (tipo.isEmpty()) return false;
    const QString abreviatura =
        basVornCommon::TipoComprobanteTexto(static_cast<short>(platform::CLng(tipo)), false);
    // Compared by prefix, so every abbreviation beginning with one of these three is excluded,
    // whatever follows.
    return !(abreviatura.startsWith(QLatin1String("REM")) || abreviatura.startsWith(QLatin1String("ENT")) ||
             abreviatura.startsWith(QLatin1String("SAL")));
}

// A receipt or payment movement counts while its receipt exists, or when it never had one.
bool cuentaCobroPago(const QVariant &IdCobroPago) {
    // Null becomes 0, which the return below accepts as a movement without a receipt.
    const long id = platform::CLng(basFuncionesCompartidas::NullDefault(IdCobroPago, QStringLiteral("0")));
    Consulta cobro(QStringLiteral("SELECT IdCobroPago FROM CobrosPagos WHERE IdCobroPago = ") + numero(id));
    // 0 and -99 count even though no receipt is found; any other id needs its row in CobrosPagos.
    return !cobro.vacia() || id == 0 || id == -99;
}

// Adds up the Importe of the cheques whose state is listed as RECHAZADO in xEstados and that have
// GeneraNotaDebito = 'N'. The sum carries no side: the caller decides whether to add it or take it
// off.
Currency chequesRechazados(std::int32_t IdCliente, std::int32_t sucursal, bool hastaFecha,
                           const QDateTime &fecha) {
    QString sql = QStringLiteral(
                      "SELECT rc.ChFechaIngreso, rc.ChNroInterno, rc.IdCobroPago, rc.IdCliente, rc.Importe, "
                      "rc.Id2CobroPagoEndoso") +
                  QStringLiteral(" FROM RegistroCheques rc, xEstados xe") +
                  QStringLiteral(" WHERE xe.Tabla = 'CHEQUES'") +
                  QStringLiteral(" AND xe.Valor = 'RECHAZADO'") +
                  QStringLiteral(" AND rc.GeneraNotaDebito = 'N'");
    if (hastaFecha && mMainTramvale::Sesion().EsMySQL())
        sql += QStringLiteral(" AND xe.Estado = rc.ChEstado") +
               hastaElDia(QStringLiteral("rc.ChFechaVencimiento"), fecha);
    else if (hastaFecha)
        sql += QStringLiteral(" AND xe.Estado = CStr(rc.ChEstado)") +
               hastaElDia(QStringLiteral("rc.ChFechaVencimiento"), fecha);
    else
        sql += QStringLiteral(" AND xe.Estado = CStr(rc.ChEstado)");
    // A cheque belongs to the account either through IdCliente or through IdProveedorEndoso, the
    // same number being tried in both. The parentheses keep the company and branch conditions
    // applied to both cases.
    sql += QStringLiteral(" AND (rc.IdCliente = ") + numero(IdCliente) +
           QStringLiteral(" OR rc.IdProveedorEndoso = ") + numero(IdCliente) + QStringLiteral(")") +
           QStringLiteral(" AND rc.Empresa = ") + numero(Sesion().EmpresaActual) + QStringLiteral(" AND ") +
           condicionSucursal(sucursal);
    Currency total;
    Consulta cheques(sql);
    for (auto &rs = cheques.rs(); !rs.EOF_(); rs.moveNext())
        total += platform::CCur(rs.value(QStringLiteral("Importe")));
    return total;
}

}  // namespace

// For example, movements of Debe 100 and Haber 30 with a rejected cheque of 20 give 70 + 20 = 90
// for a customer and 70 - 20 = 50 for a supplier.
Currency SaldoCtaCteHastaFecha(std::int32_t IdCliente, const QString &lado, std::int32_t sucursal,
                               bool soloNoImputados, bool hastaFecha, const QDateTime &fecha) {
    Currency saldo;
    {
        // The enclosing block ends the life of this query before the cheque query is opened.
        Consulta movimientos(
            sentenciaMovimientos(IdCliente, lado, sucursal, soloNoImputados, hastaFecha, fecha));
        for (auto &rs = movimientos.rs(); !rs.EOF_(); rs.moveNext()) {
            const QString operacion =
                basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Operacion")), QString());
            // Runs one more lookup for each movement, so the time taken grows with the number of
            // rows selected.
            const bool cuenta = esMovimientoDeComprobante(operacion)
                                    ? cuentaComprobante(rs.value(QStringLiteral("IdFactura")))
                                    : cuentaCobroPago(rs.value(QStringLiteral("IdCobroPago")));
            if (!cuenta) continue;
            // Debe and Haber are rounded separately before the subtraction, so the balance is a
            // sum of rounded amounts and not a rounded sum.
            saldo += consultas::redondeoGeneral(platform::CCur(rs.value(QStringLiteral("Debe")))) -
                     consultas::redondeoGeneral(platform::CCur(rs.value(QStringLiteral("Haber"))));
        }
    }
    if (soloNoImputados) return saldo;
    const Currency cheques = chequesRechazados(IdCliente, sucursal, hastaFecha, fecha);
    return esCliente(lado) ? saldo + cheques : saldo - cheques;
}

}  // namespace mMainTramvale
