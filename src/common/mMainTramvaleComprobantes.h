#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// Read-only look-ups over the stored vouchers, receipts and payments. Failures reach the caller.
namespace mMainTramvale {

// The stock of the product and combination from the stock-moving vouchers: entries minus exits,
// or the entries alone. Branch 0 is the current one (written back), -99 every branch. A zero or
// invalid date on either side means no date limit. With "StockPorEmpresa" other than "N" in
// Vorn.ini every company and branch count.
platform::Currency StockPorComprobantes(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                        std::int32_t &sucursal, const QDateTime &fechaDesde,
                                        const QDateTime &fechaHasta, bool soloEntradas);

// The sum of the receipt's or payment's detail amounts, rounded to the general decimals; 0 when
// it does not exist or has no details.
platform::Currency TotalCobroPago(std::int32_t IdCobroPago);

// The highest Numero of the series in the current company and branch plus one (1 for a new
// series). Quotations (10) and orders (13) are numbered by type alone. Nothing is reserved.
std::int32_t ProximoNumeroComprobante(std::int32_t tipo, std::int16_t boca, const QString &letra);

// The Tipo of the stored voucher, -1 when there is no such row or its Tipo is Null.
std::int32_t TipoPorNroInterno(std::int32_t nroInterno, bool desdePresupuestos);

}  // namespace mMainTramvale
