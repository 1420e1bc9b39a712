/*
 * Applies a discount and a surcharge, given as percentages, to an amount.
 */
#include "common/mMainTramvaleDescuentos.h"

#include "common/ConsultasComunes.h"

namespace mMainTramvale {

namespace {

using platform::Currency;

// Multiplies before dividing: 10 percent of 200 is 2000 / 100 = 20.
Currency porcentajeDe(Currency importe, Currency porcentaje) {
    return Currency::fromDouble((importe * porcentaje).toDouble() / 100);
}

}  // namespace

Currency AplicarDescuentoRecargo(Currency importe, Currency descuento, Currency recargo, int redondear) {
    // Without either the amount only rounds: each share is 0.
    if (descuento.isZero() && recargo.isZero())
        return redondear == 0 ? importe : consultas::redondeoGeneral(importe);
    Currency d = porcentajeDe(importe, descuento);
    Currency s = porcentajeDe(importe, recargo);
    // With 200, a discount of 10 and a surcharge of 5, this is 200 - 20 + 10 = 190; the surcharge
    // is not taken on the discounted 180.
    if (redondear == 0) return importe - d + s;
    d = consultas::redondeoGeneral(d);
    s = consultas::redondeoGeneral(s);
    return consultas::redondeoGeneral(importe - d + s);
}

}  // namespace mMainTramvale
