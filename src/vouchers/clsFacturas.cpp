/*
 * Removes a stored voucher together with the rows that depend on it, or annuls it while its header
 * and lines stay. Both operations take the same path: the header and the linked receipts are read,
 * a linked receipt either refuses the operation or is prepared for its own deletion, and then a
 * list of steps goes to SentenciasEnUnidad::Ejecutar, which runs them as one unit. A step reports
 * its success as a bool, and a false one fails the whole. In a deletion the voucher's own header
 * and lines go last.
 */
#include "vouchers/clsFacturas.h"

#include "accounts/clsCaja.h"
#include "accounts/clsCobroPago.h"
#include "accounts/clsCtaCte.h"
#include "common/ConsultasComunes.h"
#include "common/basVornCommonCodigos.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basFuncionesCompartidasValores.h"
#include "dispatches/clsNumeroSerie.h"
#include "platform/db/SqlQuote.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"

#include <QList>
#include <functional>
#include <optional>
#include <vector>

namespace {

using consultas::numero;
using platform::VbError;

// The header table; EliminarItems adds _Articulos to the same name to reach the lines.
QString tablaDe(bool presupuesto) {
    return presupuesto ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas");
}

long entero(platform::db::Recordset &rs, const char *columna, const char *porDefecto = "0") {
    return consultas::enteroDe(rs.value(QLatin1String(columna)), QLatin1String(porDefecto));
}

// What the checks read of the voucher before anything changes.
struct Cabecera {
    // The values from empresa to numero are the key under which eliminarBloqueos finds the lock
    // rows; as copies they do not depend on the header row still being there.
    long empresa = 0;
    long sucursal = 0;
    long tipo = 0;
    QString letra;
    long boca = 0;
    long numero = 0;
    // Read for Anular, which passes it to the current account; a deletion does not use it.
    long idCliente = 0;
};

std::optional<Cabecera> leerCabecera(const QString &tabla, std::int32_t nroInterno) {
    consultas::Consulta rs(
        QStringLiteral("SELECT Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente FROM ") + tabla +
        QStringLiteral(" WHERE NroInterno = ") + numero(nroInterno));
    if (rs.vacia()) return std::nullopt;
    Cabecera c;
    c.empresa = entero(rs.rs(), "Empresa");
    c.sucursal = entero(rs.rs(), "Sucursal");
    c.tipo = entero(rs.rs(), "Tipo");
    c.letra = basFuncionesCompartidas::NullDefault(rs.valor(QStringLiteral("Letra")), QString());
    c.boca = entero(rs.rs(), "Boca");
    c.numero = entero(rs.rs(), "Numero");
    c.idCliente = entero(rs.rs(), "IdCliente");
    return c;
}

struct Recibo {
    std::int32_t id = 0;
    QString texto;  // COBRO X 0001-00000012
};

// Every receipt or payment linked to the voucher through a current-account row, each once.
std::vector<Recibo> recibosVinculados(std::int32_t nroInterno) {
    // The order by IdCobroPago puts repeated receipts next to each other, and the loop below
    // relies on it, since it compares a row only with the last receipt kept. Rows 5, 5, 7 give
    // receipts 5 and 7; unsorted rows 5, 7, 5 would give 5 twice.
    consultas::Consulta rs(
        QStringLiteral(" SELECT cc.IdCobroPago, cp.Tipo, cp.Letra, cp.Boca, cp.Recibo") +
        QStringLiteral(" FROM CtaCte cc, CobrosPagos cp") + QStringLiteral(" WHERE cc.Operacion IN ('") +
        QStringLiteral("PA") + QStringLiteral("', '") + QStringLiteral("CO") + QStringLiteral("')") +
        QStringLiteral(" AND cc.IdCobroPago = cp.IdCobroPago") + QStringLiteral(" AND cc.IdFactura = ") +
        numero(nroInterno) + QStringLiteral(" ORDER BY cc.IdCobroPago"));
    std::vector<Recibo> recibos;
    for (auto &r = rs.rs(); !rs.vacia() && !r.EOF_(); r.moveNext()) {
        const auto id = static_cast<std::int32_t>(entero(r, "IdCobroPago"));
        if (!recibos.empty() && recibos.back().id == id) continue;
        // Tipo 8 is named COBRO and any other PAGO. With Tipo 8, letter X, Boca 1 and Recibo 12
        // the text is COBRO X 0001-00000012.
        const QString clase = entero(r, "Tipo") == 8 ? QStringLiteral("COBRO") : QStringLiteral("PAGO");
        recibos.push_back(
            {id, clase + QLatin1Char(' ') +
                     basFuncionesCompartidas::NullDefault(r.value("Letra"), QString()) + QLatin1Char(' ') +
                     platform::Format(entero(r, "Boca"), QStringLiteral("0000")) + QLatin1Char('-') +
                     platform::Format(entero(r, "Recibo"), QStringLiteral("00000000"))});
    }
    return recibos;
}

const QString kCrLf = QStringLiteral("\r\n");

// Asked as a step of a caller's unit (a voucher with its consumption vouchers), told once that unit
// has ended.
void negarPorRecibo(const QString &inicio, const Recibo &recibo, const QString &fin) {
    SentenciasEnUnidad::Avisar(inicio + kCrLf + recibo.texto + kCrLf + fin, platform::MsgStyle::Information);
}

bool ejecutar(const QString &sql) {
    return SentenciasEnUnidad::EjecutarMostrandoError(sql);
}

// Forced: every linked receipt or payment goes first. Its notice and question come before the
// voucher's unit opens, since nobody may be asked inside it; nothing when one could not be read.
std::optional<std::vector<clsCobroPago::Eliminacion>> prepararRecibos(const std::vector<Recibo> &recibos) {
    // Without receipts this stays an empty list, not a missing one, so the caller goes on. The
    // first receipt that cannot be prepared ends the loop before any step of the unit has run.
    std::vector<clsCobroPago::Eliminacion> eliminaciones;
    for (const Recibo &r : recibos) {
        std::optional<clsCobroPago::Eliminacion> e = clsCobroPago().PrepararEliminacion(r.id, true, true);
        if (!e) return std::nullopt;
        eliminaciones.push_back(std::move(*e));
    }
    return eliminaciones;
}

// Inside the unit: one receipt that cannot be deleted stops it all.
std::function<bool()> eliminarRecibos(const std::vector<clsCobroPago::Eliminacion> &eliminaciones) {
    // The list is captured by copy because the returned step runs after this function has ended.
    // An empty list makes the step succeed at once.
    return [eliminaciones] {
        for (const clsCobroPago::Eliminacion &e : eliminaciones)
            if (!clsCobroPago().Eliminar(e)) return false;
        return true;
    };
}

// The lock rows of the voucher's own number, in its own company and branch.
QString eliminarBloqueos(const Cabecera &c) {
    // The whole key is compared, because the same type, letter and number may also exist at
    // another point of sale, branch or company.
    return QStringLiteral("DELETE FROM Bloqueos WHERE ") + QStringLiteral(" Empresa = ") + numero(c.empresa) +
           QStringLiteral(" AND Sucursal = ") + numero(c.sucursal) + QStringLiteral(" AND Tipo = ") +
           numero(c.tipo) + QStringLiteral(" AND Letra = ") + platform::db::SqlQuote::text(c.letra) +
           QStringLiteral(" AND Boca = ") + numero(c.boca) + QStringLiteral(" AND Numero = ") +
           numero(c.numero);
}

}  // namespace

// A missing header is not an error here: the deletes still run and clear whatever rows carry the
// id. False means a failed read, a refusal, a receipt that could not be prepared or a failed step.
bool clsFacturas::Eliminar(std::int32_t iNroInterno, std::int32_t TipoComp, bool EsContadoEfectivo,
                           bool bPresupuesto, bool ForzarEliminacion) {
    const QString tabla = tablaDe(bPresupuesto);
    const QString id = numero(iNroInterno);
    std::optional<Cabecera> cabecera;
    std::vector<Recibo> recibos;
    if (!SentenciasEnUnidad::Leer([&] {
            cabecera = leerCabecera(tabla, iNroInterno);
            // A quotation has its own table of ids, so its number may equal that of an unrelated
            // invoice, and a search by it would find that invoice's receipts. The list stays empty
            // and the checks below let the quotation through.
            if (!bPresupuesto) recibos = recibosVinculados(iNroInterno);
        }))
        return false;
    if (!recibos.empty() && !ForzarEliminacion) {
        negarPorRecibo(QStringLiteral("No se puede eliminar este comprobante porque está relacionado con el"),
                       recibos.front(), QStringLiteral("Debe eliminarlo previo a borrar este comprobante."));
        return false;
    }
    // Wraps a step that touches rows keyed by invoice id. For a quotation it returns true without
    // running the step, so the unit goes on; false would fail the deletion. The step is held by
    // copy since the wrapper outlives this call.
    const auto soloFactura = [bPresupuesto](std::function<bool()> paso) {
        return [bPresupuesto, paso] { return bPresupuesto || paso(); };
    };
    const auto eliminaciones = prepararRecibos(recibos);
    if (!eliminaciones) return false;
    // Receipts go first, and the serial numbers are rearranged while the header and lines still
    // exist. The steps capture local variables by reference, so they must run before this method
    // returns. The lock step passes without doing anything when no header was read, as there is no
    // key to delete by.
    return SentenciasEnUnidad::Ejecutar({
        eliminarRecibos(*eliminaciones),
        soloFactura([&] { return clsNumeroSerie().ReacomodarNroSeriePorFacturaBorrada(iNroInterno); }),
        soloFactura([&] {
            return ejecutar(QStringLiteral("DELETE FROM Cuotas_Observaciones WHERE IdFactura = ") + id);
        }),
        soloFactura([&] { return clsCaja().EliminarMovimientoXIdFactura(iNroInterno); }),
        soloFactura([&] { return clsCtaCte().EliminarXFactura(iNroInterno, TipoComp, EsContadoEfectivo); }),
        soloFactura(
            [&] { return ejecutar(QStringLiteral("DELETE FROM AbonosEmitidos WHERE IdFactura = ") + id); }),
        [&] { return !cabecera || ejecutar(eliminarBloqueos(*cabecera)); },
        [&] {
            return ejecutar(QStringLiteral("DELETE FROM ") + tabla + QStringLiteral(" WHERE NroInterno = ") +
                            id);
        },
        [&] { return EliminarItems(iNroInterno, bPresupuesto); },
    });
}

bool clsFacturas::EliminarItems(std::int32_t iNroInterno, bool bPresupuesto) {
    return ejecutar(QStringLiteral("DELETE FROM ") + tablaDe(bPresupuesto) + QStringLiteral("_Articulos") +
                    QStringLiteral(" WHERE NroInterno = ") + numero(iNroInterno));
}

// Works on Facturas alone, so its steps need no quotation test. Unlike Eliminar it keeps the
// header, the lines and the number locks.
bool clsFacturas::Anular(std::int32_t iNroInterno, bool ForzarEliminacion) {
    std::optional<Cabecera> cabecera;
    std::vector<Recibo> recibos;
    if (!SentenciasEnUnidad::Leer([&] {
            cabecera = leerCabecera(QStringLiteral("Facturas"), iNroInterno);
            recibos = recibosVinculados(iNroInterno);
        }))
        return false;
    // Only invoices and notes have current-account movements to annul; anything else stays as it is.
    const QString operacion =
        cabecera ? basVornCommon::OperacionCtaCteDeTipo(static_cast<short>(cabecera->tipo)) : QString();
    // A missing voucher also gives an empty operation, so this one test covers both cases and
    // cabecera holds a value from here on. It comes before the receipt check, so such a voucher is
    // refused without the receipt message.
    if (operacion.isEmpty()) return false;
    if (!recibos.empty() && !ForzarEliminacion) {
        negarPorRecibo(QStringLiteral("No se puede anular este comprobante porque está relacionado con el"),
                       recibos.front(), QStringLiteral("Debe eliminarlo previo a anular este comprobante"));
        return false;
    }
    const QString id = numero(iNroInterno);
    const auto idCliente = static_cast<std::int32_t>(cabecera->idCliente);
    const auto eliminaciones = prepararRecibos(recibos);
    if (!eliminaciones) return false;
    return SentenciasEnUnidad::Ejecutar({
        eliminarRecibos(*eliminaciones),
        [&] { return clsNumeroSerie().ReacomodarNroSeriePorFacturaBorrada(iNroInterno); },
        [&] {
            return ejecutar(QStringLiteral("UPDATE Facturas SET Anulada = 'S' WHERE NroInterno = ") + id);
        },
        [&] { return clsCaja().EliminarMovimientoXIdFactura(iNroInterno); },
        [&] { return clsCtaCte().AnularMovimiento(idCliente, operacion, iNroInterno, 0, false); },
    });
}
