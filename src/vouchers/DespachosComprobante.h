#pragma once

#include "vouchers/PasosGrabacion.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class clsDespachos;

// The customs-dispatch side of the voucher writer: the allocation of the voucher's lines over the
// dispatches into the grid, once per call, the no-stock cancel, and the exits or entries of each
// output voucher. Private to the writer's steps.
namespace grabacion {

// What one call of the writer keeps of the dispatches.
struct DespachosDeGrabacion {
    std::unique_ptr<clsDespachos> despachos;
    bool asignado = false;
    // The grid rows (by CONTADOR) of each line index that went through the allocation; a line
    // left out at the no-stock question has none. Lines not here are written from the line list.
    std::map<int, std::vector<std::int32_t>> renglones;
};

// The call's dispatch state, or nullptr without module 61.
DespachosDeGrabacion *DespachosDe(ContextoGrabacion &ctx);

// At the start of a call with module 61 on: the dispatch object and an empty grid.
void ComenzarDespachos(ContextoGrabacion &ctx);

// Before the lines of every output voucher: the allocation pass on the first, then the no-stock
// cancel check. Detener after a Cancel; Deshacer when the grid could not be filled.
SalidaPaso AsignarDespachos(ContextoGrabacion &ctx);

// The dispatch exits (sale invoices, debit notes, delivery notes) or entries (sale credit notes)
// of the rows the output voucher wrote as lines. The grid keeps its rows until the next save
// empties it.
SalidaPaso SalidasDeDespacho(ContextoGrabacion &ctx);

}  // namespace grabacion
