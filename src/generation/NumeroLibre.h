#pragma once

#include <QString>
#include <cstdint>

class clsComprobantes;

namespace NumeroLibre {

// How many taken numbers past the highest of the series the search walks before it gives up.
constexpr int Intentos = 1000;

// The number after the highest of the series (type, point of sale, letter, company and branch),
// or the next one the current company's vouchers leave free. The two may differ when the series'
// company is not the current one: the search moves on instead of asking again for the same
// number, and after `Intentos` taken numbers answers the last one tried (the voucher writer numbers
// the voucher in its series again when it saves).
std::int32_t Siguiente(clsComprobantes &comprobante, std::int16_t tipo, std::int16_t boca,
                       const QString &letra, std::int32_t empresa, std::int32_t sucursal);

}  // namespace NumeroLibre
