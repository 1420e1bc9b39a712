// Vouchers made from other vouchers: order 100 of Casa Central, processed, was delivered in part
// (3 of its 5 packs of yerba) by a delivery note, and that note was invoiced the next day. The
// order's pending quantity, the linked vouchers printed on each and the amounts can be tried on it.
#include "demo/DemoComprobantes.h"

namespace demo {

std::vector<Origen> comprobantesEncadenados() {
    return {
        {kRemito,
         1,
         2,
         1101,
         {2026, 11, 11},
         1,
         1,
         true,
         2,
         0,
         "",
         "Entrega parcial del pedido 100",
         {{1, 3, 0, 0}},
         {kPedido, 1, 2, 100},
         {kFactura, 1, 2, 1}},
        {kFactura, 1, 2, 1, {2026, 11, 12}, 1, 1, true, 2, 0, "", "", {{1, 3, 0, 0}}, {kRemito, 1, 2, 1101}},
    };
}

}  // namespace demo
