#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>

// Supplier product data and the currency of sale prices. Failures reach the caller.
namespace mMainTramvale {

// True when the supplier sells the product and combination; only then are the out arguments
// written, Null columns giving "", 0, 1, 0, "M" and "0".
bool DatosProductoProveedor(std::int32_t IdProveedor, std::int32_t IdProducto, std::int32_t IdCombinacion,
                            QString &codigoProducto, platform::Currency &costoEstandar, std::int32_t &moneda,
                            platform::Currency &bonificacion, QString &MoP, QString &bonificacionAMostrar);

// The Moneda of the price of the product in the list; the default when there is no price or no currency.
std::int16_t MonedaPrecioVenta(std::int32_t IdLista, std::int32_t IdProducto, std::int32_t IdCombinacion,
                               std::int16_t porDefecto);

}  // namespace mMainTramvale
