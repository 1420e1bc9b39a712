#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace platform::db {
class Connection;
}

// The one writer of the current account (table CtaCte): what each customer owes the business and
// the business owes each supplier, as movements whose balance is Debe minus Haber. It keeps
// nothing between calls; the session holds the shared instance for the whole run. Failures are
// logged and answered, never thrown.
class clsCtaCte {
public:
    clsCtaCte() = default;

    // Adds one movement on db, inside the transaction the caller has open there. An opening
    // balance (SaldoInicial "S") first replaces the customer's earlier one, in the same unit, so a
    // failure keeps the old one. Empresa and Sucursal -1 and an empty Anulada are completed, also
    // in the caller's variables. A duplicate key is retried under a fresh key; after six failures
    // in a row, or at once after any other failure, the user is asked to retry or cancel, unless
    // a transaction (the caller's) or a named lock is held: then nobody is asked and the failure goes
    // back in the error state. False after Cancel, after a failure inside the caller's transaction,
    // or when the database ended that transaction; nothing saved then.
    bool AgregarMovimiento(std::int32_t lIdCliente, const QString &sOperacion, const QString &sFecha,
                           const QString &sFechaDeuda, const QString &sFechaVencimiento, std::int16_t nCuota,
                           std::int32_t lIdFactura, std::int32_t lIdFactura2, std::int32_t lIdCobroPago,
                           std::int32_t lIdCobroPago2, platform::Currency cDebe, platform::Currency cHaber,
                           const QString &sObs, platform::db::Connection &db,
                           platform::Currency cInteresMonto, std::int32_t &Empresa, std::int32_t &Sucursal,
                           QString &Anulada, const QString &SaldoInicial);

    // After a posting failed, once no transaction is open: asks whether to try again; a Cancel is
    // logged. True for Retry.
    static bool PreguntarReintento();

    // Deletes on db the movements that hold the operation's key (the voucher for "DC" and "DP", the
    // receipt or payment for "CO" and "PA") in the key column or its second one, of any customer.
    // False, with nothing deleted, for a zero key, another operation, or a failed statement.
    bool EliminarMovimiento(std::int32_t lIdCliente, const QString &sOperacion, std::int32_t lIdFactura,
                            std::int32_t lIdCobroPago, platform::db::Connection &db);

    // For a deleted voucher of a type with current-account terms (0, 1, 2, 3, 6, 7) not paid in
    // cash: deletes its movements and clears it where it is the second voucher, as one unit. True
    // when there was nothing to do or both statements ran.
    bool EliminarXFactura(std::int32_t lIdFactura, std::int32_t TipoComp, bool EsContadoEfectivo);

    // Marks annulled ('S') or valid again ('N') the movements that hold the operation's key (the
    // voucher for invoices and notes, the receipt or payment for "CO" and "PA"). False, with
    // nothing changed, for a zero key, another operation, or a failed statement.
    bool AnularMovimiento(std::int32_t lIdCliente, const QString &sOperacion, std::int32_t lIdFactura,
                          std::int32_t lIdCobroPago, bool bHabilitar);

    // Balances over the movements not annulled (every one not marked 'S'). A day counts whole,
    // whatever time of day its movements carry. Failures reach the caller.
    // One account before a day, every operation counted.
    platform::Currency SaldoAnterior(std::int32_t iCliente, const QDateTime &dFecha);
    // Customers ("DC", "CO", "CC") of the current company and branch up to and including a day;
    // IdCliente -1 for all; rounded to the general decimals.
    platform::Currency ObtenerSaldoClientesHastaFecha(const QDateTime &Fecha, std::int32_t IdCliente);
    // The same over the movements of a range of days, both included.
    platform::Currency ObtenerSaldoClientesEntreFechas(const QDateTime &FechaDesde,
                                                       const QDateTime &FechaHasta, std::int32_t IdCliente);

    // Adds a copy of the movement under a new key and answers that key; 0 when there is no such
    // movement or the copy could not be written. The opening-balance mark, currency and rate are
    // not copied; an empty annulment mark becomes one blank.
    std::int32_t DuplicarMovimiento(std::int32_t IdCtaCte);

    // Keeps a movement in the financing register. The amounts come back rounded to the general
    // decimals and -1 company or branch as the current one, in the caller's variables. The amount
    // kept is the debit, or the credit when the rounded debit is 0. False, with the failure
    // logged, when the row could not be written.
    bool AgregarMovimientoDeResguardo(std::int32_t lIdCliente, const QString &sOperacion,
                                      const QString &sFechaDeuda, const QString &sFechaVencimiento,
                                      std::int16_t nCuota, std::int32_t lIdFactura,
                                      platform::Currency &curDebe, platform::Currency &curHaber,
                                      std::int32_t &Empresa, std::int32_t &Sucursal);
};
