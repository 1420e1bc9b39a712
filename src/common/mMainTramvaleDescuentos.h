#pragma once

#include "platform/runtime/Currency.h"

namespace mMainTramvale {

// The amount less its discount plus its surcharge, both taken on the amount itself. With rounding
// (any non-zero flag) each of them, and the result, is rounded to the decimals of the general
// mask (basVornCommon::FormatoGeneral). An overflow reaches the caller.
platform::Currency AplicarDescuentoRecargo(platform::Currency importe, platform::Currency descuento,
                                           platform::Currency recargo, int redondear);

}  // namespace mMainTramvale
