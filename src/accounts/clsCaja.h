#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace platform::db {
class Connection;
}

// The one writer of the cash book (table Caja): one row per movement of money into or out of a
// cash register, with its account, concept, currency and rate and the voucher, receipt or payment
// and means of payment that caused it. It keeps nothing between calls; the session holds the
// shared instance for the whole run. Every member answers the real outcome of its statements.
class clsCaja {
public:
    clsCaja() = default;

    // Deletes one movement by its key.
    bool EliminarMovimiento(std::int32_t iCodCaja);
    // Deletes the movements of a voucher, or of a receipt or payment. A key of 0 or less is
    // refused (-1 is how rows say "none"), logged, and answered false.
    bool EliminarMovimientoXIdFactura(std::int32_t IdFactura);
    bool EliminarMovimientoXIdCobroPago(std::int32_t IdCobroPago);

    // Writes one movement on db2, inside the transaction the caller has open there, and answers
    // its new CodCaja; -1 when nothing was written (an account of -1, or a failure). The row carries
    // its creation and change stamps: one statement, which needs no unit of its own. The concept loses its
    // apostrophes and is cut to 150 characters, also in the caller's variable. A seller of -1 is taken from
    // the voucher, a rate of 0 from the currency's quote (1 without one). A duplicate key is retried under a
    // fresh key, a few times. TrabajaEnTemporal: the statement goes untranslated, with the time as text (the
    // local copy).
    std::int32_t NuevoMovimiento(const QString &sFecha, std::int32_t iCuenta, QString &sConcepto,
                                 platform::Currency cIngresos, platform::Currency cEgresos,
                                 const QString &sManualAutom, std::int32_t iTipoMoneda, std::int16_t NroCaja,
                                 platform::db::Connection &db2, platform::Currency cCotizacionMoneda,
                                 std::int32_t IdFactura, std::int32_t IdCobroPago, std::int16_t IdMedioPago,
                                 std::int32_t IdVendedor, bool TrabajaEnTemporal);

    // Rewrites a whole movement and stamps the change, as one unit.
    bool ModificarMovimiento(std::int32_t iCodCaja, const QString &sFecha, std::int32_t iCuenta,
                             const QString &sConcepto, platform::Currency cIngresos,
                             platform::Currency cEgresos, const QString &sManualAutom, std::int16_t Moneda);

    // Changes only the columns whose argument differs from its marker (below) and stamps the
    // change, as one unit. With every argument at its marker there is nothing to set and the
    // statement fails. An amount on one side clears the other, unless both are given.
    static const QDateTime SinFecha;  // 31/12/1899
    static const QString SinTexto;    // a lone NUL character, for Concepto and Tipo
    static constexpr std::int32_t SinCuenta = 1;
    bool ModificarMovimiento2(std::int32_t IdCaja, const QDateTime &Fecha, std::int32_t idCuenta,
                              const QString &Concepto, platform::Currency Ingresos,
                              platform::Currency Egresos, const QString &Tipo, std::int16_t Moneda,
                              platform::Currency CotizacionMoneda, bool TrabajaEnTemporal);

    // The read side. Failures reach the caller; a sum over no rows is 0. Ranges of days include
    // both ends whole, whatever time of day the rows carry; an account prefix selects the
    // CajaCuentas whose Descripcion begins with it.
    // The balance of the current company and branch: rows of the current currency (option
    // MonedaCorriente) or of currency 0 at face value, the others at their own rate; rounded to
    // the general decimals.
    platform::Currency DevolverSaldo();
    // Income minus expense of one means; of one seller's vouchers unless intVendedor is 0 or -1.
    platform::Currency TotalMedio(std::int16_t iMedio, const QString &sCuenta, const QDateTime &dtFechaDesde,
                                  const QDateTime &dtFechaHasta, std::int16_t intVendedor);
    // Expense or income of one means; of one account, or of all with iCuenta -1.
    platform::Currency EgresosMedio(std::int16_t iMedio, std::int16_t iCuenta, const QDateTime &dtFechaDesde,
                                    const QDateTime &dtFechaHasta);
    platform::Currency IngresosMedio(std::int16_t iMedio, std::int16_t iCuenta, const QDateTime &dtFechaDesde,
                                     const QDateTime &dtFechaHasta);
    // Income minus expense in one currency.
    platform::Currency TotalMoneda(const QString &Cuenta, std::int16_t Moneda, const QDateTime &FechaDesde,
                                   const QDateTime &FechaHasta);
};
