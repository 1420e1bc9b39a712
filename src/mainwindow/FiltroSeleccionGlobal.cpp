/*
 * Turns the choice made in a window into eight texts kept in the session, and those texts back
 * into SQL. Validar checks an Entrada, Armar lays it out as Elementos, and Escribir and Leer move
 * them to and from ParametrosBusqueda, which is shared session state. The SQL builders take the
 * elements as plain text and convert them again, since they do not depend on Validar having run.
 * SentenciaListado picks the vouchers, and when FiltraCampo holds, SentenciaCampo tests a single
 * voucher for the additional field.
 */
#include "mainwindow/FiltroSeleccionGlobal.h"

#include "common/ConsultasComunes.h"
#include "mainwindow/ComprobanteOrigen.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"

namespace FiltroSeleccionGlobal {

namespace {

using consultas::numero;
using platform::db::SqlQuote::text;

const QString MensajeFecha = QStringLiteral("Ingrese una fecha válida");
const QString MensajeNumero = QStringLiteral("Ingrese un número válido");

// Passes the text through a number, so what reaches the SQL is digits and not the text itself; the
// cast drops decimals, so "12.7" gives 12.
QString entero(const QString &texto) {
    return numero(static_cast<long long>(platform::Val(texto)));
}

}  // namespace

std::optional<Fallo> Validar(const Entrada &e) {
    if (!platform::IsDate(e.fechaDesde)) return Fallo{MensajeFecha, Foco::FechaDesde};
    if (!platform::IsDate(e.fechaHasta)) return Fallo{MensajeFecha, Foco::FechaHasta};
    if (!platform::IsNumeric(e.numeroDesde)) return Fallo{MensajeNumero, Foco::NumeroDesde};
    if (!platform::IsNumeric(e.numeroHasta)) return Fallo{MensajeNumero, Foco::NumeroHasta};
    // The customer counts only when not all are chosen; an empty tag has Val 0 and is refused like
    // a zero or negative id.
    if (!e.todosLosClientes && platform::Val(e.clienteTag) <= 0)
        return Fallo{QStringLiteral("Ingrese un cliente válido"), Foco::Cliente};
    return std::nullopt;
}

// All four elements are tested before any conversion, so CDate and CDbl get only texts that
// passed; one bad element discards the whole range.
std::optional<Rango> RangoSql(const Elementos &el) {
    if (!platform::IsDate(el[1]) || !platform::IsDate(el[2]) || !platform::IsNumeric(el[3]) ||
        !platform::IsNumeric(el[4]))
        return std::nullopt;
    const auto fecha = [](const QString &texto) {
        return QStringLiteral("DATEVALUE(") + consultas::fechaCorta(platform::CDate(texto)) +
               QLatin1Char(')');
    };
    return Rango{fecha(el[1]), fecha(el[2]), platform::db::SqlQuote::number(platform::CDbl(el[3])),
                 platform::db::SqlQuote::number(platform::CDbl(el[4]))};
}

Elementos Armar(const Entrada &e) {
    return {e.todosLosClientes ? QStringLiteral("0") : e.clienteTag,
            e.fechaDesde,
            e.fechaHasta,
            e.numeroDesde,
            e.numeroHasta,
            e.estado > 0 ? QString::number(e.estado) : QString(),
            QString::number(e.idComodin),
            e.valorCampo};
}

// Copies only the first eight entries, so ParametrosBusqueda must hold at least that many;
// Escribir likewise leaves any later entries as they were.
Elementos Leer() {
    const auto &parametros = mMainTramvale::Sesion().ParametrosBusqueda;
    Elementos elementos;
    std::copy_n(parametros.begin(), elementos.size(), elementos.begin());
    return elementos;
}

void Escribir(const Elementos &elementos) {
    std::copy(elementos.begin(), elementos.end(), mMainTramvale::Sesion().ParametrosBusqueda.begin());
}

// Both ends of the number and date ranges are included. An invalid range gives an empty statement,
// so the caller has to test for that before running it.
QString SentenciaListado(std::int32_t tipoComp, const Elementos &el, bool analisis, std::int32_t empresa,
                         std::int32_t sucursal) {
    const auto rango = RangoSql(el);
    if (!rango) return QString();
    QString sql = QStringLiteral("SELECT NroInterno, Letra, Numero FROM ") +
                  ComprobanteOrigen::TablasDeTipo(tipoComp).nombre + QStringLiteral(" WHERE Numero >= ") +
                  rango->numeroDesde + QStringLiteral(" AND Numero <= ") + rango->numeroHasta +
                  QStringLiteral(" AND Fecha >= ") + rango->fechaDesde + QStringLiteral(" AND Fecha <= ") +
                  rango->fechaHasta + QLatin1Char(' ');
    // Conditions are added only for values above 0: customer "0" and an empty state therefore mean
    // no restriction, while "25" in element 0 adds IdCliente = 25.
    if (!analisis) {
        if (platform::Val(el[0]) > 0) sql += QStringLiteral(" AND IdCliente = ") + entero(el[0]);
        sql += platform::Val(el[5]) > 0 ? QStringLiteral(" AND IdEstado = ") + entero(el[5])
                                        : QStringLiteral(" ");
    }
    // Pending means that Siguiente is empty or null, and both forms are tested because a null
    // never equals ''. The 'F' that MarcarEntregado writes there fails this condition.
    return sql + QStringLiteral(" AND (Siguiente = '' OR IsNull(Siguiente)) ") +
           QStringLiteral(" AND Tipo = ") + numero(tipoComp) + QStringLiteral(" AND Empresa = ") +
           numero(empresa) + QStringLiteral(" AND Sucursal = ") + numero(sucursal) +
           QStringLiteral(" ORDER BY Numero");
}

// The stored "-1" for no field is below 0, so it gives false, and so does an empty element.
bool FiltraCampo(const Elementos &elementos) {
    return platform::Val(elementos[6]) > 0;
}

// The value is compared as quoted text, while the ids go in as numbers. A row comes back only if
// this voucher holds exactly the chosen value.
QString SentenciaCampo(const Elementos &el, std::int32_t tipoComp, std::int32_t nroInterno) {
    // Facturas and Presupuestos number their vouchers apart: the value is the one of the voucher's table.
    return QStringLiteral(
               "SELECT idcampo from comodinesvalores where tabla = 'COMPROBANTES' AND idcomodin = ") +
           entero(el[6]) + QStringLiteral(" AND valor = ") + text(el[7]) + QStringLiteral(" and idcampo = ") +
           numero(nroInterno) + QStringLiteral(" AND IdCampo2 = ") +
           numero(ComprobanteOrigen::TablasDeTipo(tipoComp).idCampo2);
}

// Letter "A" and number 123 give "A - 00000123".
QString LineaListado(const QString &letra, const QVariant &numero) {
    return letra + QStringLiteral(" - ") + platform::Format(numero, QStringLiteral("00000000"));
}

}  // namespace FiltroSeleccionGlobal
