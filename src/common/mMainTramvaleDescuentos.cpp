#include "common/mMainTramvaleDescuentos.h"

#include "common/basVornCommonDecimales.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"

namespace mMainTramvale {

namespace {

using platform::Currency;

Currency porcentajeDe(Currency importe, Currency porcentaje) {
    return Currency::fromDouble((importe * porcentaje).toDouble() / 100);
}

// Through the text of the general mask, as the amounts are shown: halves away from zero.
Currency redondearGeneral(Currency valor) {
    return platform::CCur(platform::Format(valor, basVornCommon::FormatoGeneral()));
}

}  // namespace

Currency AplicarDescuentoRecargo(Currency importe, Currency descuento, Currency recargo, int redondear) {
    Currency d = porcentajeDe(importe, descuento);
    Currency s = porcentajeDe(importe, recargo);
    if (redondear == 0) return importe - d + s;
    d = redondearGeneral(d);
    s = redondearGeneral(s);
    return redondearGeneral(importe - d + s);
}

}  // namespace mMainTramvale
