#pragma once

#include "products/clsActualizarLista.h"

#include <cstdint>
#include <vector>

// The reader of the linked-list rules of ActualizarPreciosVenta.
class clsListasAactualizar {
public:
    // The rules whose source is the list, in the order the table returns them. A failing read
    // reaches the caller.
    std::vector<clsActualizarLista> GetListasEnlazadas(std::int32_t IdLista) const;
};
