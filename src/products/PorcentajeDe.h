#pragma once

#include "platform/runtime/Currency.h"

// A percentage of an amount as the price and cost members take it: the product of the two
// amounts as a double, divided by 100 and back to four decimals, halves to even.
inline platform::Currency PorcentajeDe(platform::Currency importe, platform::Currency porcentaje) {
    return (importe * porcentaje) / 100.0;
}
