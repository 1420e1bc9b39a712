#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace mMainTramvale {

// The current-account balance (Debe minus Haber) of a customer (lado "C") or supplier (any other
// lado) in the current company. Branch: -1 the current one, -99 every branch. With
// soloNoImputados only the unimputed movements count and rejected cheques are left out; with
// hastaFecha only movements up to the date. Rejected cheques without a debit note are added for
// a customer and taken off for a supplier. Failures reach the caller.
platform::Currency SaldoCtaCteHastaFecha(std::int32_t IdCliente, const QString &lado, std::int32_t sucursal,
                                         bool soloNoImputados, bool hastaFecha, const QDateTime &fecha);

}  // namespace mMainTramvale
