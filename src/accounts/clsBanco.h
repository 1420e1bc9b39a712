#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// The bank book (table MovimientosBanco), with the bank-side totals of the cash book. The shared
// instance lives in the session for the whole run; it runs no creation code and keeps nothing
// between calls. Every member that writes answers the real outcome of its statements; a failed
// statement shows its message. Texts reach the statements quoted.
class clsBanco {
public:
    clsBanco() = default;

    // Deletes one bank movement and, for a code above 0, that cash-book row with it, as one unit.
    // Answers the real outcome: false, with nothing deleted, when a statement failed (its message
    // shown).
    bool EliminarMovimiento(std::int32_t iMovBanco, std::int32_t iCodCaja);

    // Writes one movement of the current company and branch, stamped as created and changed now by
    // the session's user (on a MySQL data source with today's date alone), and answers its
    // IdMovBanco; -1 when nothing was written. The description
    // keeps its first 100 characters. A key taken meanwhile by another copy is retried under a
    // fresh one, a few times.
    std::int32_t NuevoMovimiento(const QString &sFecha, std::int32_t Codcaja, const QString &CodBanco,
                                 std::int32_t iIdCuentaBancaria, std::int32_t iCodOperacion,
                                 const QString &sDescripcion, const QString &sFechaDebCred,
                                 platform::Currency cDebe, platform::Currency cHaber,
                                 std::int16_t nConciliado, const QString &sTipo, const QString &sNroCheque);

    // Rewrites a movement's dates, operation, description, amounts and mark and stamps the change,
    // as one unit.
    bool ModificarMovimiento(std::int32_t iMovBanco, const QString &sFecha, std::int32_t nCodOperacion,
                             const QString &sDescripcion, const QString &sFechaDebCred,
                             platform::Currency cDebe, platform::Currency cHaber, std::int16_t nConciliado);

    // Marks a movement reconciled (1) or not (0).
    bool Conciliar(std::int32_t IdMovBanco, bool Conciliado);

    // Reads; failures reach the caller, a sum over no rows is 0. Days count whole, whatever time of
    // day the rows carry.
    // Income minus expense of the cash book of the current company and branch, every currency
    // added as stored.
    platform::Currency DevolverSaldo();
    // Income minus expense of one means over a range of days; of the bank accounts whose name
    // begins with sCuenta when it is not empty.
    platform::Currency TotalMedio(std::int16_t iMedio, const QString &sCuenta, const QDateTime &dtFechaDesde,
                                  const QDateTime &dtFechaHasta);
    // As the cash book's totals of the same names.
    platform::Currency EgresosMedio(std::int16_t iMedio, std::int16_t iCuenta, const QDateTime &dtFechaDesde,
                                    const QDateTime &dtFechaHasta);
    platform::Currency IngresosMedio(std::int16_t iMedio, std::int16_t iCuenta, const QDateTime &dtFechaDesde,
                                     const QDateTime &dtFechaHasta);
    // Debe minus Haber of the current company and branch up to and including a day, of one bank
    // account or of all (-1); rounded to the general decimals.
    platform::Currency ObtenerSaldoHastaFecha(const QDateTime &Fecha, std::int32_t idCuenta);
};
