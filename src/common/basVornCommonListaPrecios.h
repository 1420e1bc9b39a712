#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// The company's main price list and the instalments of a voucher's current-account debt.
namespace basVornCommon {

inline const QString NombreListaPrincipal = QStringLiteral("[ Lista de Precios Principal ]");

// The IdLista of the current company's main price list, created when missing. The check, the
// insert and the read-back run in one transaction, one copy of the program at a time, so copies
// asking at once create one list. A duplicate key or a lock another copy held (a deadlock on
// MySQL) is tried again after a pause; when the attempts run out the result is 0 with the failure
// in the error state. Inside the caller's transaction nothing is tried again, and any failure
// reaches the caller, as does every other failure.
std::int32_t AsegurarListaPrincipal(QString &numeroLista, bool &creada);

// The instalment's due date (its day only), or the default; a default of 31/12/1899 00:00
// becomes today (written back). Annulled movements, and those whose Anulado is Null, are skipped.
QDateTime FechaVencimientoCuota(std::int32_t nroInterno, std::int16_t cuota, QDateTime &fechaPorDefecto);

// The instalment's interest, or the default, plus the option "InteresIVA" percent of it when
// asked. An option that is empty or not a number counts as 0.
platform::Currency InteresCuota(std::int32_t nroInterno, std::int16_t cuota, bool &conIva,
                                platform::Currency &montoPorDefecto);

}  // namespace basVornCommon
