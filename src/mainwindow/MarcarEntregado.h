#pragma once

#include <cstdint>

// Marking one origin voucher as delivered and processed, with the state the defaults name.
namespace MarcarEntregado {

// Orders and quotations (10, 13, 14, 15) get their lines delivered whole; invoices and delivery
// notes (11, 16) only the mark. The state of the default "Estado a usar al Marcar como Entregado"
// of "COMPROBANTES" goes with it when set; one that does not exist stops everything with a
// message. The updates are written together or not at all. Any other type does nothing.
void Marcar(std::int16_t Tipo, std::int32_t NroInterno);

}  // namespace MarcarEntregado
