#pragma once

#include "platform/runtime/Currency.h"

#include <QDateTime>
#include <cstdint>

// Quotes of foreign currencies from the history in CotizacionMoneda. A currency without quotes
// has the quote 1.
namespace basVornCommon {

// The quote of the day: that of the earliest row of the day when the day has quotes, else that
// of the last row before it; 1 before the first quote. Failures reach the caller.
platform::Currency CotizacionDelDia(std::int32_t &codigoMoneda, QDateTime &dia);

// The quote of the latest row at or before the moment (a plain day counts from the time of the
// call); 1 when there is none or it holds 0. Any failure gives 0, the error cleared.
platform::Currency CotizacionAlMomento(std::int32_t codigoMoneda, QDateTime momento);

}  // namespace basVornCommon
