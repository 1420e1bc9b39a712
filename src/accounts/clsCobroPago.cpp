/*
 * Creates, cancels and removes receipts and payments together with what hangs from them: current
 * account, cash book, cheques, deposits and means of payment. Each operation gathers its reads and
 * questions first and then passes its writes as ordered steps to a unit, which stops being saved
 * when a step answers false. The order of the steps matters wherever one reads a link that a later
 * one deletes. Entry methods take the connection from the caller, while the removal of a means
 * works on the session's local copy and may also touch the main database. Failures are logged,
 * shown or left in the error state depending on who is able to speak to the user.
 */
#include "accounts/clsCobroPago.h"

#include "accounts/ClaveNueva.h"
#include "accounts/clsBanco.h"
#include "accounts/clsCaja.h"
#include "accounts/clsCtaCte.h"
#include "common/ConsultasComunes.h"
#include "common/basVornCommonCodigos.h"
#include "common/basVornCommonTablas.h"
#include "common/fnGeneralesADO.h"
#include "data/ConexionPrincipal.h"
#include "data/SentenciasEnUnidad.h"
#include "data/basFuncionesCompartidasValores.h"
#include "data/clsObjetoDB.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/HeldWork.h"
#include "platform/db/Recordset.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/RegistroActividad.h"

#include <QList>
#include <functional>
#include <optional>

namespace {

using consultas::numero;
namespace MsgStyle = platform::MsgStyle;

// The kind passed to RegistrarActividad: 1 for a change that was made, 3 for a failure.
constexpr long kAccionAviso = 1;
constexpr long kAccionError = 3;
// Values of IdMedioPago that get special treatment: a cheque has rows of its own to delete, and a
// card reaches the cash book only if an option allows it.
constexpr std::int16_t kMedioCheque = 2;
constexpr std::int16_t kMedioTarjeta = 3;
// The Tipo of a receipt; any other value is handled as a payment, which decides the side of the
// cash book and the operation code CO or PA.
constexpr std::int16_t kTipoRecibo = 8;

const QString kAvisoCheques = QStringLiteral(
    "Hay Cheques relacionados con este Comprobante. Los mismos no se borrarán y seguirán apareciendo en los "
    "informes de Cheques y en Administración de Cheques. Debera eliminarlos manualmente.");
const QString kPreguntaDepositos =
    QStringLiteral("Este comprobante tiene Depositos Bancarios/Transferencias. ¿ Desea Eliminarlas ?");

long chequesVinculados(const QString &id) {
    const auto cuenta = consultas::primerValor(
        QStringLiteral("SELECT COUNT(*) AS Cheques FROM RegistroCheques WHERE IdCobroPago = ") + id);
    return cuenta ? consultas::enteroDe(*cuenta, QStringLiteral("0")) : 0;
}

// One entry per deposit row, with -1 as the fallback for a row without a bank movement. A list
// that is not empty is what makes PrepararEliminacion ask its question.
QList<std::int32_t> movimientosDeDepositos(const QString &id) {
    QList<std::int32_t> movimientos;
    consultas::Consulta depositos(
        QStringLiteral("SELECT IdMovBanco FROM RegistroDepositos WHERE IdCobroPago = ") + id);
    for (auto &rs = depositos.rs(); !depositos.vacia() && !rs.EOF_(); rs.moveNext())
        movimientos << static_cast<std::int32_t>(
            consultas::enteroDe(rs.value(QStringLiteral("IdMovBanco")), QStringLiteral("-1")));
    return movimientos;
}

bool ejecutar(const QString &sql) {
    return SentenciasEnUnidad::EjecutarMostrandoError(sql);
}

// Wraps a statement as a step that runs later. The text is captured by value because the string it
// came from is gone by the time the unit calls the step.
std::function<bool()> sentencia(const QString &sql) {
    return [sql] { return ejecutar(sql); };
}

// The cheques a payment endorsed go back to the portfolio, without endorsement.
std::function<bool()> devolverEndosados(const QString &id) {
    // The state has to change first: the second statement sets Id2CobroPagoEndoso to 0, and after
    // that the condition would find no cheque. If the first fails the second is not tried.
    return [id] {
        return ejecutar(
                   QStringLiteral("UPDATE RegistroCheques SET ChEstado = 0 WHERE Id2CobroPagoEndoso = ") +
                   id) &&
               ejecutar(QStringLiteral("UPDATE RegistroCheques SET ChEndoso = '', Id2CobroPagoEndoso = 0, "
                                       "IdProveedorEndoso = 0 WHERE Id2CobroPagoEndoso = ") +
                        id);
    };
}

void avisar(const QString &texto, int estilo = platform::MsgStyle::Exclamation) {
    SentenciasEnUnidad::Avisar(texto, estilo);
}

// The first column of the first row on a connection; nothing without rows.
std::optional<QVariant> valorEn(platform::db::Connection &db, const QString &sql) {
    // Tells two cases apart that EliminarMedio treats differently: no row answers nothing, while a
    // row with a null column answers a null value.
    platform::db::Recordset rs;
    rs.open(sql, db);
    if (rs.EOF_()) return std::nullopt;
    return rs.field(0).value();
}

QString fechaCorta(const QDateTime &fecha) {
    return platform::Format(QVariant(fecha), QStringLiteral("dd/mm/yyyy"));
}

}  // namespace

// The questions are finished before the unit opens, so no transaction waits for the user. A caller
// with its own unit can call the two halves separately for the same reason.
bool clsCobroPago::Eliminar(std::int32_t lIdCobroPago, bool Preguntar, bool Aviso) {
    const std::optional<Eliminacion> eliminacion = PrepararEliminacion(lIdCobroPago, Preguntar, Aviso);
    return eliminacion && Eliminar(*eliminacion);
}

// Decides what a removal will include without writing anything. The answer holds the key and the
// bank movements to delete; no answer means the removal must not go on.
std::optional<clsCobroPago::Eliminacion> clsCobroPago::PrepararEliminacion(std::int32_t lIdCobroPago,
                                                                           bool Preguntar, bool Aviso) {
    // Rows without a receipt or payment carry 0 in IdCobroPago, such as a cheque just entered by
    // clsCheques. A key of 0 would therefore match rows that belong to no document at all.
    if (lIdCobroPago <= 0) {
        avisar(QStringLiteral("No se puede eliminado el comprobante. IdCobroPago = ") +
               QString::number(lIdCobroPago));
        return std::nullopt;
    }
    const QString id = numero(lIdCobroPago);
    Eliminacion eliminacion{lIdCobroPago, {}};
    long cheques = 0;
    if (!SentenciasEnUnidad::Leer([&] {
            cheques = chequesVinculados(id);
            eliminacion.MovimientosBanco = movimientosDeDepositos(id);
        }))
        return std::nullopt;
    if (Aviso && cheques > 0) avisar(kAvisoCheques, MsgStyle::Information);
    // With Preguntar false nobody is asked and the bank movements stay in the list, so they are
    // deleted along with the document.
    if (eliminacion.MovimientosBanco.isEmpty() || !Preguntar) return eliminacion;
    // Nobody may be asked while other terminals wait on this one: that caller gets the failure.
    if (platform::db::HeldWork::any()) {
        // Just to name the document in the error text. The result of this read is not checked: if
        // it fails, the text is empty and the key is used in its place.
        QString observacion;
        QString comprobante;
        SentenciasEnUnidad::Leer([&] {
            comprobante = GetNumeroComprobante(lIdCobroPago, data::ConexionPrincipalAbierta(), observacion);
        });
        platform::ErrorState::set(
            platform::db::ErrorCode::ProviderFailure,
            QStringLiteral("No se eliminó el comprobante ") + (comprobante.isEmpty() ? id : comprobante) +
                QStringLiteral(": tiene Depositos Bancarios/Transferencias y no se puede preguntar si se "
                               "eliminan mientras otra operación está abierta."));
        return std::nullopt;
    }
    // Answering no spares the bank movements but does not stop the removal: the document still
    // goes, and so do its rows in RegistroDepositos.
    if (mMainTramvale::MsgBoxTraducido(kPreguntaDepositos, MsgStyle::YesNo | MsgStyle::Question) !=
        platform::MsgAnswer::Yes)
        eliminacion.MovimientosBanco.clear();
    return eliminacion;
}

// Carries out what PrepararEliminacion decided, in one unit and without asking anything. The
// header row in CobrosPagos goes last, after the rows that point to it.
bool clsCobroPago::Eliminar(const Eliminacion &eliminacion) {
    const std::int32_t lIdCobroPago = eliminacion.IdCobroPago;
    const QString id = numero(lIdCobroPago);
    // Stops at the first movement that cannot be deleted, and its false makes the whole unit fail.
    // An empty list succeeds at once.
    const auto bancos = [&] {
        clsBanco banco;
        for (std::int32_t movimiento : eliminacion.MovimientosBanco)
            if (!banco.EliminarMovimiento(movimiento, -1)) return false;
        return true;
    };
    const auto caja = [&] {
        if (clsCaja().EliminarMovimientoXIdCobroPago(lIdCobroPago)) return true;
        mMainTramvale::RegistrarActividad(kAccionError, QStringLiteral("clsCobroPago.Eliminaro.oCaja."
                                                                       "EliminarMovimientoXIdCobroPago(") +
                                                            id +
                                                            QStringLiteral("). No se pudo eliminar el "
                                                                           "movimiento de caja"));
        return false;
    };
    // Received and issued cheques are unlinked by setting their keys to 0, not deleted, which is
    // what the notice about cheques announces. Cheques this document endorsed are found through
    // another column, Id2CobroPagoEndoso, and have their own step.
    return SentenciasEnUnidad::Ejecutar({
        sentencia(
            QStringLiteral("UPDATE RegistroCheques SET IdCobroPago = 0, IdMedio = 0 WHERE IdCobroPago = ") +
            id),
        devolverEndosados(id),
        sentencia(QStringLiteral(" DELETE FROM CtaCte") + QStringLiteral(" WHERE IdCobroPago = ") + id +
                  QStringLiteral(" OR    IdCobroPago2 = ") + id),
        sentencia(QStringLiteral("DELETE FROM RegistroTarjetasCredito WHERE IdCobroPago = ") + id),
        bancos,
        sentencia(QStringLiteral("DELETE FROM RegistroDepositos WHERE IdCobroPago = ") + id),
        caja,
        sentencia(QStringLiteral("DELETE FROM RegistroTickets WHERE IdCobroPago = ") + id),
        sentencia(QStringLiteral("DELETE FROM RegistroVarios WHERE IdCobroPago = ") + id),
        sentencia(QStringLiteral("DELETE FROM CobrosPagos_Detalles WHERE IdCobroPago = ") + id),
        sentencia(QStringLiteral("DELETE FROM CobrosPagos_Medios WHERE IdCobroPago = ") + id),
        sentencia(QStringLiteral("DELETE FROM CobrosPagos WHERE IdCobroPago = ") + id),
    });
}

// Cancelling keeps the header, marked Anulado = 'S', and undoes its effects elsewhere. The
// customer and type are read first because the current account needs both to find its movement.
bool clsCobroPago::Anular(std::int32_t lIdCobroPago) {
    // The last step deletes the company's own cheques by IdCobroPago, so a key of 0 would take
    // those not linked to any document.
    if (lIdCobroPago <= 0) {
        avisar(QStringLiteral("No se puede anular el comprobante. IdCobroPago = ") +
               QString::number(lIdCobroPago));
        return false;
    }
    const QString id = numero(lIdCobroPago);
    QVariant cliente, tipo;
    if (!SentenciasEnUnidad::Leer([&] {
            consultas::Consulta cabecera(
                QStringLiteral("SELECT IdCliente, Tipo, Anulado FROM CobrosPagos WHERE IdCobroPago = ") + id);
            if (cabecera.vacia()) return;
            cliente = cabecera.valor(QStringLiteral("IdCliente"));
            tipo = cabecera.valor(QStringLiteral("Tipo"));
        }))
        return false;
    // Both stay null when the document does not exist, so this covers a missing row as well as
    // empty columns. It answers false without a message.
    if (cliente.isNull() || tipo.isNull()) return false;
    const QString operacion = tipo.toInt() == kTipoRecibo ? QStringLiteral("CO") : QStringLiteral("PA");
    // The bank movements are deleted before the issued cheques because their statement finds them
    // through EnBanco of those very cheques; in the reverse order the subquery would be empty and
    // the movements would remain.
    return SentenciasEnUnidad::Ejecutar({
        [&] { return clsCtaCte().AnularMovimiento(cliente.toInt(), operacion, 0, lIdCobroPago, false); },
        sentencia(QStringLiteral("UPDATE CobrosPagos SET Anulado = 'S' WHERE IdCobroPago = ") + id),
        [&] { return clsCaja().EliminarMovimientoXIdCobroPago(lIdCobroPago); },
        devolverEndosados(id),
        // The cheques it issued are no longer owed, nor their debits in the bank book; received ones
        // stay linked.
        sentencia(QStringLiteral("DELETE FROM MovimientosBanco WHERE IdMovBanco IN (SELECT EnBanco FROM "
                                 "RegistroCheques WHERE ChPropio = 'S' AND IdCobroPago = ") +
                  id + QStringLiteral(")")),
        sentencia(QStringLiteral("DELETE FROM RegistroCheques WHERE ChPropio = 'S' AND IdCobroPago = ") + id),
    });
}

// Removes one applied line with its means, on the connection the caller gives. It works from the
// innermost rows outwards: the first statement finds its rows through CobrosPagos_Medios, which
// the second one empties.
bool clsCobroPago::EliminarDetalle(std::int32_t lIdDetalle, platform::db::Connection &db2) {
    const QString id = numero(lIdDetalle);
    // Builds a step bound to db2. The step answers true once execute returns, so a failing
    // statement has to leave it as an error.
    const auto borrar = [&db2](const QString &sql) {
        return [&db2, sql] {
            db2.execute(sql);
            return true;
        };
    };
    if (SentenciasEnUnidad::Ejecutar(
            db2,
            {borrar(QStringLiteral("DELETE FROM CobrosPagos_Medios_Detalles WHERE IdMedio IN (SELECT IdMedio "
                                   "FROM CobrosPagos_Medios WHERE IdDetalle = ") +
                    id + QStringLiteral(")")),
             borrar(QStringLiteral(" DELETE FROM CobrosPagos_Medios  WHERE IdDetalle = ") + id),
             borrar(QStringLiteral("DELETE FROM CobrosPagos_Detalles WHERE IdDetalle = ") + id)}))
        return true;
    // The failure is logged and not shown; the caller learns of it from the false.
    mMainTramvale::RegistrarActividad(kAccionError, QStringLiteral("clsCobroPago.EliminarDetalle(") + id +
                                                        QStringLiteral(").") +
                                                        SentenciasEnUnidad::TextoDelError());
    return false;
}

// Applies an amount to one instalment of a voucher: a detail row plus a current account movement,
// saved together or not at all. Answers the new IdDetalle, or 0 after the failure has been
// reported.
std::int32_t clsCobroPago::NuevaImputacion(const QDateTime &dtFecha, std::int32_t lIdCobroPago,
                                           std::int32_t iCliente, const QString &sOper,
                                           platform::Currency cImporte, platform::db::Connection &db2,
                                           std::int32_t iFactura, std::int16_t nCuota,
                                           const QString &FechaDeuda, const QString &FechaVencimiento) {
    const QString fecha = fechaCorta(dtFecha);
    std::int32_t clave = 0;
    // Tells which step failed. It starts as true so that a failure of the detail insert, before
    // the current account is reached, is not taken for one of the current account.
    bool movimiento = true;
    const auto imputacion = [&] {
        clave = ClaveNueva::Insertar(
            QStringLiteral("CobrosPagos_Detalles"), QStringLiteral("IdDetalle"), db2,
            [&](std::int32_t propuesta) {
                // With a proposed key of 0 the column and its value are both left out, and the
                // database assigns the key. The two lists must drop it together or the values
                // would shift by one column.
                const bool conClave = propuesta != 0;
                db2.execute(QStringLiteral(" INSERT INTO CobrosPagos_Detalles (") +
                            (conClave ? QStringLiteral("IdDetalle, ") : QString()) +
                            QStringLiteral("FechaFac, IdCobroPago, IdFactura, Cuota, Importe) VALUES (") +
                            (conClave ? numero(propuesta) + QStringLiteral(", ") : QString()) +
                            consultas::fechaSql(dtFecha) + QStringLiteral(", ") + numero(lIdCobroPago) +
                            QStringLiteral(", ") + numero(iFactura) + QStringLiteral(", ") + numero(nCuota) +
                            QStringLiteral(", ") + consultas::importeSql(cImporte) + QStringLiteral(")"));
            });
        return true;
    };
    const auto cuentaCorriente = [&] {
        const platform::Currency cero;
        std::int32_t empresa = -1, sucursal = -1;
        QString anulada = QStringLiteral("N");
        // The amount goes into the first of the two amounts for PA and into the second for CO,
        // with zero in the other. The empty observation and the rate of zero go along as they are.
        movimiento = clsCtaCte().AgregarMovimiento(
            iCliente, sOper, fecha, FechaDeuda, FechaVencimiento, nCuota, iFactura, 0, lIdCobroPago, 0,
            sOper == QLatin1String("PA") ? cImporte : cero, sOper == QLatin1String("CO") ? cImporte : cero,
            QString(), db2, cero, empresa, sucursal, anulada, QStringLiteral("N"));
        return movimiento;
    };
    // Each round runs both steps again, so a retry inserts a new detail row and may get another
    // key. The loop ends on success, on a failure outside the current account, or when no retry is
    // wanted.
    for (;;) {
        if (SentenciasEnUnidad::Ejecutar(db2, {imputacion, cuentaCorriente})) return clave;
        if (movimiento) break;
        // Taken right after the unit fails, before the log and the question have a chance to
        // replace the error.
        const QString causa = platform::ErrorState::description();
        mMainTramvale::RegistrarActividad(
            kAccionError,
            QStringLiteral(
                "clsCobroPago.NuevaImputacion. No se pudo guardar el movimiento en la Cuenta Corriente"));
        // The current account's question comes once the unit is undone, and never inside a
        // transaction the caller holds: that caller undoes its work and tells why.
        if (platform::db::HeldWork::any() || !clsCtaCte::PreguntarReintento()) {
            avisar(QStringLiteral("Error al grabar el movimiento en la Cuenta Corriente") +
                   (causa.isEmpty() ? QString() : QStringLiteral("\r\n") + causa));
            return 0;
        }
        // Reset for the next round; otherwise a failure of the detail insert would be blamed on
        // the current account again.
        movimiento = true;
    }
    // Reached when the detail row or the closing of the unit failed. Repeating is not offered
    // here, so the error is logged and shown.
    mMainTramvale::RegistrarActividad(
        kAccionError, QStringLiteral("clsCobroPago.NuevaImputacion.") + SentenciasEnUnidad::TextoDelError());
    SentenciasEnUnidad::MostrarError();
    return 0;
}

// Records one means of payment and, where it applies, its cash movement. iCaja goes both ways: on
// success it holds the CodCaja, or the caller's value if there was no cash movement; when saving
// fails it becomes -1 if a cash movement was due. A failure while reading leaves it untouched.
bool clsCobroPago::NuevoMedio(std::int32_t iMedio, std::int16_t iMedioPago, platform::Currency cImporte,
                              const QString &sFecha, std::int16_t nTipoComp, std::int32_t lIdCobroPago,
                              std::int32_t &iCaja, const QString &strNombreCliProv,
                              platform::db::Connection &db2, const QVariant &nCodMoneda,
                              const QVariant &cCotizacion) {
    const bool recibo = nTipoComp == kTipoRecibo;
    bool conCaja = false, cajaFallida = false;
    QString concepto, fecha;
    std::int32_t moneda = 0;
    platform::Currency cotizacion;
    // Conversions, the option and the texts are settled before the unit opens; a currency or date
    // that cannot be converted then ends the call with nothing written.
    const bool leido = SentenciasEnUnidad::Leer([&] {
        moneda = platform::CLng(nCodMoneda);
        cotizacion = platform::CCur(cCotizacion);
        const QString tarjetaACaja = fnGeneralesADO::GetOption(QStringLiteral("EnviarTarjetaACaja"), -1, -1);
        // Means 0, 1, 3 and 4 enter the cash book; a cheque, 2, does not. A card, 3, is kept out
        // when the option EnviarTarjetaACaja is exactly "N", and any other text lets it in.
        conCaja = (iMedioPago == 0 || iMedioPago == 1 || iMedioPago == 3 || iMedioPago == 4) &&
                  !(iMedioPago == kMedioTarjeta && tarjetaACaja == QLatin1String("N"));
        if (!conCaja) return;
        fecha = fechaCorta(platform::CDate(sFecha));
        QString observacion;
        concepto =
            GetNumeroComprobante(lIdCobroPago, db2, observacion) + QStringLiteral(" - ") +
            basVornCommon::ObtenerValorCampo(QStringLiteral("Medios_Pago"), QStringLiteral("IdMedioPago"),
                                             QString::number(iMedioPago), QStringLiteral("Nombre"), -99, -99,
                                             QString(), QString()) +
            QStringLiteral(" - (") + strNombreCliProv + QStringLiteral(")");
    });
    if (!leido) {
        SentenciasEnUnidad::MostrarError();
        return false;
    }
    // A working copy, so that the caller's variable is not changed by a step that is later undone.
    std::int32_t caja = iCaja;
    const auto movimientoDeCaja = [&] {
        if (!conCaja) return true;
        const platform::Currency cero;
        // A receipt goes to account 1 as income and a payment to account 2 as expense. The true at
        // the end marks db2 as the local copy, and the concept may come back shortened because it
        // is passed by reference.
        caja = clsCaja().NuevoMovimiento(fecha, recibo ? 1 : 2, concepto, recibo ? cImporte : cero,
                                         recibo ? cero : cImporte, QStringLiteral("A"), moneda, m_NroCaja,
                                         db2, cotizacion, -1, lIdCobroPago, iMedioPago, -1, true);
        cajaFallida = caja == -1;
        return !cajaFallida;
    };
    // Has to run after the cash step, whose key it stores in IdCaja. Later, EliminarMedio finds
    // the cash row to delete through that column.
    const auto medio = [&] {
        db2.execute(
            QStringLiteral(" INSERT INTO CobrosPagos_Medios (IdMedio, IdCobroPago, IdMedioPago, IdCaja, "
                           "Importe, CodMoneda, Cotizacion) VALUES (") +
            numero(iMedio) + QStringLiteral(", ") + numero(lIdCobroPago) + QStringLiteral(", ") +
            numero(iMedioPago) + QStringLiteral(", ") + numero(caja) + QStringLiteral(", ") +
            consultas::importeSql(cImporte) + QStringLiteral(", ") + numero(moneda) + QStringLiteral(", ") +
            consultas::importeSql(cotizacion) + QStringLiteral(")"));
        return true;
    };
    if (SentenciasEnUnidad::Ejecutar(db2, {movimientoDeCaja, medio})) {
        iCaja = caja;
        return true;
    }
    // Any key obtained here was undone with the unit, so the caller must not go on using it.
    // Without a cash movement its value is left alone.
    if (conCaja) iCaja = -1;
    if (cajaFallida)
        avisar(QStringLiteral("No se pudo grabar el movimiento de efectivo en la Caja."));
    else
        SentenciasEnUnidad::MostrarError();
    return false;
}

// Removes a means from the local copy, with its cash row and its details as the two flags ask. Of
// the deletes, just the cheque's bank movement is made in the main database.
bool clsCobroPago::EliminarMedio(std::int32_t iMedio, bool EliminarDetalles, bool EliminarCaja) {
    const QString id = numero(iMedio);
    bool bancoFallido = false;
    // Given a connection, returns the step that does the work there, so the same connection serves
    // the reads and the deletes.
    const auto pasos = [&](platform::db::Connection &local) {
        return [&] {
            if (EliminarCaja) {
                const auto caja = valorEn(
                    local, QStringLiteral("SELECT IdCaja FROM CobrosPagos_Medios WHERE IdMedio = ") + id);
                // With EliminarCaja set, a means that does not exist or has no IdCaja makes the
                // whole removal fail, not just the cash part.
                if (!caja || caja->isNull()) return false;
                local.execute(QStringLiteral("DELETE FROM Caja WHERE CodCaja = ") +
                              numero(caja->toLongLong()));
            }
            if (EliminarDetalles) {
                local.execute(QStringLiteral("DELETE FROM CobrosPagos_Medios_Detalles WHERE IdMedio = ") +
                              id);
                // The kind of means is read from the row that the last statement deletes, so this
                // has to come before it.
                const auto medio = valorEn(
                    local, QStringLiteral("SELECT IdMedioPago FROM CobrosPagos_Medios WHERE IdMedio=") + id);
                if (medio && !medio->isNull() && medio->toInt() == kMedioCheque) {
                    // Read before the cheque is deleted, as EnBanco is the only link to its bank
                    // movement. No cheque gives 0 and a null gives -9999, and neither passes the
                    // test for a positive key.
                    const auto enBanco = valorEn(
                        local, QStringLiteral("SELECT EnBanco FROM RegistroCheques WHERE IdMedio=") + id);
                    local.execute(QStringLiteral("DELETE FROM RegistroCheques WHERE IdMedio=") + id);
                    // A cheque that never reached the bank has no movement there.
                    const long long movimiento = !enBanco            ? 0
                                                 : enBanco->isNull() ? -9999
                                                                     : enBanco->toLongLong();
                    // Its message waits until no unit is open.
                    if (movimiento > 0 &&
                        !ObjetoDB().Execute(QStringLiteral("DELETE FROM MovimientosBanco WHERE IdMovBanco=") +
                                                numero(movimiento),
                                            false)) {
                        // Remembered for after the units: the false undoes the local deletes, and
                        // the message is shown further down.
                        bancoFallido = true;
                        return false;
                    }
                }
            }
            // Last, because the steps above look up IdCaja and IdMedioPago in this row.
            local.execute(QStringLiteral("DELETE FROM CobrosPagos_Medios WHERE IdMedio = ") + id);
            return true;
        };
    };
    const auto &copia = mMainTramvale::Sesion().ConexionCobrosPagos;
    // The cheque's bank movement goes in a unit of the family database that ends after the local
    // copy's: a local step that fails brings it back, and it is kept only with the local deletes.
    const auto enLaCopia = [&] { return SentenciasEnUnidad::Ejecutar(*copia, {pasos(*copia)}); };
    // The outer unit is opened only with EliminarDetalles, the one case that can reach the main
    // database. A local copy that is absent or closed goes straight to the failure below.
    if (copia && copia->isOpen() &&
        (EliminarDetalles ? SentenciasEnUnidad::Ejecutar({enLaCopia}) : enLaCopia()))
        return true;
    mMainTramvale::RegistrarActividad(kAccionError, QStringLiteral("clsCobroPago.EliminarMedio(") + id +
                                                        QStringLiteral(").") +
                                                        SentenciasEnUnidad::TextoDelError());
    // Both units have ended by now, so a message no longer holds anything open. Other failures are
    // just logged.
    if (bancoFallido) SentenciasEnUnidad::MostrarError();
    return false;
}

// Builds the visible number, for instance "A 0001 00000123" after the type's text for letter A,
// Boca 1 and Recibo 123. Larger numbers are not cut by the padding. An unknown key answers an
// empty text, which PrepararEliminacion checks for.
QString clsCobroPago::GetNumeroComprobante(std::int32_t iCobroPago, platform::db::Connection &db2,
                                           QString &strObservacion) {
    platform::db::Recordset rs;
    rs.open(QStringLiteral(" SELECT Tipo, Letra, Boca, Recibo, Obs FROM CobrosPagos WHERE IdCobroPago = ") +
                numero(iCobroPago),
            db2);
    // Cleared before the test for a row, so a caller that reuses its variable does not keep the
    // observation of an earlier document.
    strObservacion.clear();
    if (rs.EOF_()) return {};
    const auto entero = [&](const char *columna) {
        return consultas::enteroDe(rs.value(QLatin1String(columna)), QStringLiteral("0"));
    };
    strObservacion = basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Obs")), QString());
    return basVornCommon::TipoComprobanteTexto(static_cast<short>(entero("Tipo")), false) + QLatin1Char(' ') +
           basFuncionesCompartidas::NullDefault(rs.value(QStringLiteral("Letra")), QString()) +
           QLatin1Char(' ') + platform::Format(QVariant(qint64(entero("Boca"))), QStringLiteral("0000")) +
           QLatin1Char(' ') +
           platform::Format(QVariant(qint64(entero("Recibo"))), QStringLiteral("00000000"));
}

std::int32_t clsCobroPago::Nuevo(const QString &, std::int16_t, std::int32_t, std::int32_t, std::int32_t,
                                 std::int16_t, std::int16_t, std::int32_t, const QString &,
                                 platform::Currency, platform::Currency, platform::Currency,
                                 platform::Currency) {
    return 0;
}

// Keeps one observation per voucher and instalment: the existing row is changed, or a new one
// added when there is none.
bool clsCobroPago::ModificarObservacionDeCuota(const QString &strObservacion, std::int32_t IdFactura,
                                               std::int16_t Cuota) {
    const bool hecho = SentenciasEnUnidad::EjecutarSolo([&] {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT * FROM Cuotas_Observaciones WHERE IdFactura = ") + numero(IdFactura) +
                    QStringLiteral(" AND Cuota = ") + numero(Cuota),
                data::ConexionPrincipalAbierta(), platform::db::CursorType::Dynamic,
                platform::db::LockType::Optimistic);
        // From here on both cases share the same assignments. On an existing row the two keys
        // receive the values it was selected by, so only Obs really changes.
        if (rs.EOF_()) rs.addNew();
        rs[QStringLiteral("IdFactura")] = IdFactura;
        rs[QStringLiteral("Cuota")] = Cuota;
        rs[QStringLiteral("Obs")] = strObservacion;
        rs.update();
        return true;
    });
    if (hecho) {
        mMainTramvale::RegistrarActividad(
            kAccionAviso, QStringLiteral("ModificarObservacionDeCuota. IdFactura = ") +
                              QString::number(IdFactura) + QStringLiteral(", Cuota = ") +
                              QString::number(Cuota) + QStringLiteral(" Observacion = ") + strObservacion);
        return true;
    }
    mMainTramvale::RegistrarActividad(
        kAccionError,
        QStringLiteral("clsCobroPago.ModificarObservacionDeCuota.") + SentenciasEnUnidad::TextoDelError());
    // The error text is made to follow the prefix of a log entry; its first character is dropped
    // so the message can stand alone.
    avisar(SentenciasEnUnidad::TextoDelError().mid(1), platform::MsgStyle::Critical);
    return false;
}
