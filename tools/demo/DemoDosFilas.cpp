// Orders of Santa Fe, all of customer 1001, that show both destination rows at work, numbered from
// 301, clear of the demo's other orders: 301 and 302, of category "/" (M), hold odd quantities, so
// that each row takes whole halves and the odd units go to the difference voucher; 311, of category
// "R/", takes the surcharge of the local options.
#include "demo/DemoComprobantes.h"

namespace demo {

std::vector<Origen> pedidosDosFilas() {
    return {
        {kPedido,
         1,
         3,
         301,
         {2026, 11, 26},
         1,
         1,
         false,
         0,
         0,
         "",
         "Mitad con factura, mitad interna",
         {{1, 7, 0, 0}, {2, 4, 0, 0}, {4, 1, 0, 0}}},
        {kPedido, 1, 3, 302, {2026, 11, 27}, 1, 1, false, 0, 0, "", "", {{3, 5, 0, 0}, {5, 2, 0, 0}}},
        {kPedido,
         1,
         3,
         311,
         {2026, 11, 27},
         1,
         1,
         false,
         0,
         0,
         "",
         "Con recargo",
         {{2, 6, 0, 0}, {4, 3, 0, 0}}},
    };
}

}  // namespace demo
