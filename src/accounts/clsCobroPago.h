#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

namespace platform::db {
class Connection;
}

// Receipts (Tipo 8) and payment orders (Tipo 9): a header row in CobrosPagos with its imputations,
// means, current-account and cash-book rows and the registers of cheques, card slips, deposits,
// tickets and other means. Keeps only the cash register number between calls. Rows that belong
// together are written or removed as one unit: a failure leaves none of them.
class clsCobroPago {
public:
    clsCobroPago() = default;

    // The cash register stamped on the cash-book rows of the means.
    std::int16_t NroCaja() const { return m_NroCaja; }
    void NroCaja(std::int16_t nro) { m_NroCaja = nro; }

    // Deletes one imputation with its means and their further rows, on db2, as one unit.
    bool EliminarDetalle(std::int32_t lIdDetalle, platform::db::Connection &db2);

    // Deletes a receipt or payment with everything that hangs from it; its cheques stay in the
    // register, unlinked, and cheques it endorsed go back to the portfolio. The notice about
    // cheques (Aviso) and the question about bank deposits (Preguntar) come before any change, and
    // never inside a transaction (Avisar; PrepararEliminacion); the changes are one unit on
    // ConexionPrincipal, inside the caller's transaction when there is one. True when the header row
    // was deleted; false, with nothing changed, when a step failed.
    bool Eliminar(std::int32_t lIdCobroPago, bool Preguntar, bool Aviso);

    // Eliminar in two steps, for a caller whose own unit deletes the receipt with other rows: what
    // it reads and asks, before the caller opens its transaction (nobody may be asked inside one),
    // and then the changes inside it.
    struct Eliminacion {
        std::int32_t IdCobroPago = 0;
        QList<std::int32_t> MovimientosBanco;  // the bank movements of its deposits, to delete
    };
    // Nothing, after its message, for an id of 0 or below or a failed read; nothing either, with the
    // cause in the error state, when the question is due while a transaction or lock is held.
    std::optional<Eliminacion> PrepararEliminacion(std::int32_t lIdCobroPago, bool Preguntar, bool Aviso);
    bool Eliminar(const Eliminacion &eliminacion);

    // Annuls a receipt or payment: its current-account rows and header marked annulled, its cash
    // rows deleted, the cheques it endorsed back in the portfolio and its own cheques deleted with
    // their bank movements; the rest stays. One unit, as Eliminar; false, with nothing changed, for a missing
    // header, one without type or customer, or a failed step.
    bool Anular(std::int32_t lIdCobroPago);

    // Adds on db2 an imputation to a voucher's instalment with its current-account movement ("PA"
    // on the debit side, "CO" on the credit side), as one unit. Answers the imputation's key; 0
    // when nothing was written (the failure logged and shown).
    std::int32_t NuevaImputacion(const QDateTime &dtFecha, std::int32_t lIdCobroPago, std::int32_t iCliente,
                                 const QString &sOper, platform::Currency cImporte,
                                 platform::db::Connection &db2, std::int32_t iFactura, std::int16_t nCuota,
                                 const QString &FechaDeuda, const QString &FechaVencimiento);

    // Adds on db2 a means of the receipt (nTipoComp 8, income in cash account 1) or payment
    // (expense in account 2) under the caller's iMedio. Means 0, 1, 3 and 4 also get a cash-book
    // row, whose key comes back in iCaja; a card (3) not while the option EnviarTarjetaACaja is "N".
    // The two rows are one unit: false, with neither written and iCaja -1 when a cash row was due,
    // after a message, when one fails.
    bool NuevoMedio(std::int32_t iMedio, std::int16_t iMedioPago, platform::Currency cImporte,
                    const QString &sFecha, std::int16_t nTipoComp, std::int32_t lIdCobroPago,
                    std::int32_t &iCaja, const QString &strNombreCliProv, platform::db::Connection &db2,
                    const QVariant &nCodMoneda, const QVariant &cCotizacion);

    // Deletes a means from the local copy, with its cash row (EliminarCaja) and its further rows
    // and, for a cheque, the cheque and its bank movement in the family database (EliminarDetalles).
    // One unit: false, with nothing deleted in either database, when a step fails, the bank
    // movement's deletion included; the bank movement goes only with the local deletes.
    bool EliminarMedio(std::int32_t iMedio, bool EliminarDetalles, bool EliminarCaja);

    // "COB X 0002 00000012", read on db2, with the observation in strObservacion; empty texts when
    // there is no such header. Failures reach the caller.
    QString GetNumeroComprobante(std::int32_t iCobroPago, platform::db::Connection &db2,
                                 QString &strObservacion);

    // Period totals of a cash-flow summary in the current company and branch, over whole days
    // from dtDesde to dtHasta, both included, whatever time of day the rows carry. Amounts as
    // stored, in any currency; 0 over no rows. The three that look a cheque state up in xEstados
    // ('DEPOSITADO', 'CARTERA') answer nothing, and sum nothing, when its row is missing; the
    // others always answer an amount. Failures reach the caller.
    // Cheques of receipts dated in the range, in the state 'DEPOSITADO'.
    std::optional<platform::Currency> TotalDepositado(const QDateTime &dtDesde, const QDateTime &dtHasta);
    // Received cheques (ChPropio 'N') in the state 'CARTERA' that came in during the range.
    std::optional<platform::Currency> TotalCartera(const QDateTime &dtDesde, const QDateTime &dtHasta);
    // Cheques in state 0 that are not the company's own and came in during the range.
    std::optional<platform::Currency> TotalChequesEnCartera(const QDateTime &dtDesde,
                                                            const QDateTime &dtHasta);
    // Other means (9) of receipts, minus (blnCobrosMenosPagos) or plus those of payment orders.
    platform::Currency TotalVarios(const QDateTime &dtDesde, const QDateTime &dtHasta,
                                   bool blnCobrosMenosPagos);
    // Card slips of receipts, minus or plus those of payment orders.
    std::optional<platform::Currency> TotalTarjetas(const QDateTime &dtDesde, const QDateTime &dtHasta,
                                                    bool blnCobrosMenosPagos);
    // Cheques credited (state 2) or endorsed (4) whose last change falls in the range.
    std::optional<platform::Currency> TotalChequesAcreditados(const QDateTime &dtDesde,
                                                              const QDateTime &dtHasta);
    std::optional<platform::Currency> TotalChequesEndosados(const QDateTime &dtDesde,
                                                            const QDateTime &dtHasta);
    // The company's own cheques, whatever their state, entered during the range.
    std::optional<platform::Currency> TotalChequesPropios(const QDateTime &dtDesde, const QDateTime &dtHasta);

    // Accepts a header's data and writes nothing: headers are written elsewhere.
    std::int32_t Nuevo(const QString &sFecha, std::int16_t nTipoComp, std::int32_t IdCliente,
                       std::int32_t Empresa, std::int32_t Sucursal, std::int16_t Caja, std::int16_t Boca,
                       std::int32_t Recibo, const QString &Obs, platform::Currency RetIIBB,
                       platform::Currency RetIVA, platform::Currency RetGanancias,
                       platform::Currency RetSUSS);

    // Writes the note of a voucher's instalment, replacing the one it had.
    bool ModificarObservacionDeCuota(const QString &strObservacion, std::int32_t IdFactura,
                                     std::int16_t Cuota);

private:
    std::int16_t m_NroCaja = 0;
};
