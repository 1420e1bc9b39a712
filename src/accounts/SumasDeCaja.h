#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// The sums over the cash book that the cash and bank books both give, and the ranges of whole days
// every balance of the ledgers reads: read on ConexionPrincipal, failures reach the caller, a sum
// over no rows is 0.
namespace SumasDeCaja {

// The one field of the first row, Null read as 0; 0 without rows.
platform::Currency Suma(const QString &sql, const QString &campo);

// SUM(columna) of one means of payment over a range of days, both included, in the current company
// and branch; of one cash account, or of all with iCuenta -1.
platform::Currency DeMedio(const QString &columna, std::int16_t iMedio, std::int16_t iCuenta,
                           const QDateTime &desde, const QDateTime &hasta);

// " AND LEFT(<alias>.Descripcion, n) = '<prefijo>'": the accounts whose name begins with the
// prefix, quoted.
QString CuentaQueEmpiezaCon(const QString &alias, const QString &prefijo);

// "<columna> >= DateValue(desde) AND <columna> < DateValue(the day after hasta)": whole days, both
// included, whatever time of day the column or the arguments carry, on either back end. A bound
// compared with "<=" or BETWEEN would drop the rows stamped with a time on the last day.
QString EntreDias(const QString &columna, const QDateTime &desde, const QDateTime &hasta);
// The same after " AND ".
QString DiasEnteros(const QString &columna, const QDateTime &desde, const QDateTime &hasta);
// "<columna> < DateValue(the day after hasta)": up to and including the whole day.
QString HastaElDia(const QString &columna, const QDateTime &hasta);

// " AND <prefijo>Empresa = e AND <prefijo>Sucursal = s" of the current company and branch.
QString DeLaEmpresaActual(const QString &prefijo);

}  // namespace SumasDeCaja
