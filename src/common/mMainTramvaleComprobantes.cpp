/*
 * Answers questions about stored vouchers and payments by building SQL text and reading the rows
 * back through a Consulta. For stock, small helpers write the scope and date conditions, the
 * database sums the quantities per voucher type, and the code then decides which sums add and
 * which subtract. Numbering hands ClaveSiguiente a condition that describes one series. Company
 * and branch come from the session at the moment of the call, so the same arguments can give
 * another answer after the session changes.
 */
#include "common/mMainTramvaleComprobantes.h"

#include "common/ConsultasComunes.h"
#include "data/ClaveSiguiente.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasADO.h"
#include "data/basMySQL.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/DateValues.h"
#include "session/EstadoSesion.h"
#include "session/mMainTramvaleIni.h"

namespace mMainTramvale {

using consultas::Consulta;
using consultas::numero;
using platform::Currency;

namespace {

constexpr int SucursalActualPedida = 0;

enum class Sentido { Entrada, Salida, Ninguno };

// Maps a voucher type to the way it moves stock. A type not listed falls to Ninguno and its
// quantities count on neither side, so a new type that moves stock must be added here.
Sentido SentidoStock(long tipo) {
    switch (tipo) {
        case 0:
        case 3:
        case 4:
        case 7:
        case 16:
            return Sentido::Entrada;
        case 1:
        case 2:
        case 5:
        case 6:
        case 11:
            return Sentido::Salida;
        default:
            return Sentido::Ninguno;
    }
}

// Zero means exactly midnight of the epoch day; the epoch day with a later time counts as a real
// date.
bool fechaCero(const QDateTime &fecha) {
    return !fecha.isValid() || fecha == QDateTime(platform::DateValues::epoch(), QTime(0, 0));
}

// Opens the WHERE clause, so every condition joined after it must start with AND. A missing
// StockPorEmpresa entry reads as "N", which limits the sum to the session's company.
QString alcanceStock(std::int32_t IdProducto, std::int32_t sucursal) {
    if (LeerIniServidor(QStringLiteral("StockPorEmpresa"), QStringLiteral("N")) != QLatin1String("N"))
        return QStringLiteral(" WHERE fa.IdProducto = ") + numero(IdProducto);
    QString alcance = QStringLiteral(" WHERE fac.Empresa = ") + numero(Sesion().EmpresaActual);
    // SinCondicion leaves the branch out of the filter, but the company filter stays.
    if (sucursal != SinCondicion) alcance += QStringLiteral(" AND fac.Sucursal = ") + numero(sucursal);
    return alcance + QStringLiteral(" AND fa.IdProducto = ") + numero(IdProducto);
}

// Both dates are needed for a limit: with only one given, the result is empty and the whole
// history is summed. BETWEEN includes both end days.
QString condicionFechas(const QDateTime &desde, const QDateTime &hasta) {
    if (fechaCero(desde) || fechaCero(hasta)) return QString();
    return QStringLiteral(" AND fac.Fecha BETWEEN DateValue(") + consultas::fechaCorta(desde) +
           QStringLiteral(") AND DateValue(") + consultas::fechaCorta(hasta) + QStringLiteral(")");
}

}  // namespace

Currency StockPorComprobantes(std::int32_t IdProducto, std::int32_t IdCombinacion, std::int32_t &sucursal,
                              const QDateTime &fechaDesde, const QDateTime &fechaHasta, bool soloEntradas) {
    // Resolved before the SQL is built, because alcanceStock would otherwise filter on branch 0.
    if (sucursal == SucursalActualPedida) sucursal = Sesion().SucursalActual;
    // In SQL a comparison with Null is not true, so the IsNull alternatives are what keep vouchers
    // whose AfectaStock or Anulada was never filled in. Grouping by Tipo gives one sum per voucher
    // type, which the loop below needs to choose the side.
    QString sql =
        QStringLiteral(
            " SELECT fac.Tipo, fa.IdProducto, fa.IdCombinacion, Sum(fa.Cantidad) AS TotalCantidad  ") +
        QStringLiteral(" FROM Facturas fac, Facturas_Articulos fa, Productos p ") +
        alcanceStock(IdProducto, sucursal) + QStringLiteral(" AND fa.IdCombinacion = ") +
        numero(IdCombinacion) + QStringLiteral(" AND fa.IdProducto = p.IdProducto ") +
        QStringLiteral(" AND p.BajaStock = 'S' ") + QStringLiteral(" AND fac.NroInterno = fa.NroInterno ") +
        QStringLiteral(" AND (fac.AfectaStock <> 'N'") + QStringLiteral(" OR IsNull(fac.AfectaStock) )") +
        QStringLiteral(" AND (fac.Anulada <> 'S' OR ISNULL(fac.Anulada))") +
        condicionFechas(fechaDesde, fechaHasta) +
        QStringLiteral(" GROUP BY fac.Tipo, fa.IdProducto, fa.IdCombinacion");
    Consulta consulta(basMySQL::ConvertirSQL(sql, Sesion().TipoBase));
    Currency entradas;
    Currency salidas;
    // With sums of 10 for type 0, 2 for type 3 and 4 for type 1, entradas ends at 12 and salidas
    // at 4: the result is 8, or 12 when soloEntradas is set.
    for (auto &rs = consulta.rs(); !rs.EOF_(); rs.moveNext()) {
        const Currency cantidad = platform::CCur(rs.value(QStringLiteral("TotalCantidad")));
        switch (SentidoStock(platform::CLng(rs.value(QStringLiteral("Tipo"))))) {
            case Sentido::Entrada:
                entradas += cantidad;
                break;
            case Sentido::Salida:
                salidas += cantidad;
                break;
            case Sentido::Ninguno:
                break;
        }
    }
    return soloEntradas ? entradas : entradas - salidas;
}

// Looks for the receipt or payment first and sums its details only when it exists.
Currency TotalCobroPago(std::int32_t IdCobroPago) {
    Currency total;
    Consulta cobroPago(QStringLiteral("SELECT IdCobroPago, RetIIBB, RetIVA, RetGanancias FROM CobrosPagos") +
                       QStringLiteral(" WHERE IdCobroPago= ") + numero(IdCobroPago));
    if (!cobroPago.vacia()) {
        // Because of the GROUP BY, a receipt without details gives no row instead of one row with
        // a Null sum, so total keeps its zero and CCur is not reached.
        Consulta detalles(QStringLiteral(" SELECT Sum(cpd.Importe) AS Monto") +
                          QStringLiteral(" FROM CobrosPagos_Detalles cpd, CobrosPagos cob") +
                          QStringLiteral(" WHERE cob.IdCobroPago = ") + numero(IdCobroPago) +
                          QStringLiteral(" AND   cob.IdCobroPago = cpd.IdCobroPago ") +
                          QStringLiteral(" GROUP BY cob.IdCobroPago;"));
        if (!detalles.vacia()) total = platform::CCur(detalles.valor(QStringLiteral("Monto")));
    }
    return consultas::redondeoGeneral(total);
}

// The highest number of the series read from its index (one entry, however long the series), not
// by reading the whole series to move to its last row.
std::int32_t ProximoNumeroComprobante(std::int32_t tipo, std::int16_t boca, const QString &letra) {
    // These two types live in Presupuestos and their series ignores boca and letra; the other
    // types are numbered in Facturas per Boca and Letra.
    const bool presupuestos = tipo == 10 || tipo == 13;
    QString condicion;
    // Ends in AND because the Tipo condition is always appended after it.
    if (!presupuestos)
        condicion = QStringLiteral("Boca = ") + numero(boca) + QStringLiteral(" AND Letra = ") +
                    platform::db::SqlQuote::text(letra) + QStringLiteral(" AND ");
    condicion += QStringLiteral("Tipo = ") + numero(tipo) + QStringLiteral(" AND Empresa = ") +
                 numero(Sesion().EmpresaActual) + QStringLiteral(" AND Sucursal = ") +
                 numero(Sesion().SucursalActual);
    return data::ClaveSiguiente(presupuestos ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas"),
                                QStringLiteral("Numero"), data::ConexionPrincipalAbierta(), condicion);
}

// The caller must know which table holds the voucher: just one is searched, and a number found
// only in the other gives -1.
std::int32_t TipoPorNroInterno(std::int32_t nroInterno, bool desdePresupuestos) {
    Consulta consulta(QStringLiteral("SELECT Tipo FROM ") +
                      (desdePresupuestos ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas")) +
                      QStringLiteral(" WHERE NroInterno = ") + numero(nroInterno));
    if (consulta.vacia()) return -1;
    // The fallback goes in as text, and a Null Tipo then gives the same -1 as a missing row.
    return consultas::enteroDe(consulta.valor(QStringLiteral("Tipo")), QStringLiteral("-1"));
}

}  // namespace mMainTramvale
