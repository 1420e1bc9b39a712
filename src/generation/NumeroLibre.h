#pragma once

#include <QString>
#include <cstdint>

namespace platform::db {
class Connection;
}

// The next free number of a voucher series in a company and branch that need not be the program's
// current ones (the destination row's, the stock exit's). The series lives where the voucher type
// keeps it: orders and quotations in Presupuestos without a point of sale, the others in Facturas.
namespace NumeroLibre {

struct Serie {
    std::int32_t tipo = 0;
    std::int16_t boca = 0;
    QString letra;
    std::int32_t empresa = 0;
    std::int32_t sucursal = 0;
};

// How many taken numbers the search passes over before it gives up.
constexpr int MaximoSaltos = 1000;

// Whether a voucher of the series other than the row `excluido` carries the number. Failures reach
// the caller.
bool Ocupado(platform::db::Connection &principal, const Serie &serie, std::int32_t numero,
             std::int32_t excluido = 0);

// The highest number of the series plus one (1 for an empty series); a number another copy took
// meanwhile is passed over, never asked about twice. Error 6 when no free number turns up within
// MaximoSaltos numbers or above the highest number there is.
std::int32_t Siguiente(platform::db::Connection &principal, const Serie &serie);

}  // namespace NumeroLibre
