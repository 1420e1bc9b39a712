#pragma once

#include "generation/CorridaGeneracion.h"
#include "generation/NumeroLibre.h"
#include "generation/ValoresVentanaPrincipal.h"

#include <cstdint>

namespace platform::db {
class Connection;
}

// The number that each destination row's voucher is to take on the two-row path, worked out
// before its header; row 0's is recorded in IgualarNros so that the letter-X vouchers of row 1
// can be given the same numbers afterwards. The writer still numbers the voucher when it saves.
namespace NumeracionDosFilas {

// The series of destination row `fila` for the group whose first row is of the customer; with
// "automatic letter" the customer's letter even where the row's box says "X". Error 13 when the
// point-of-sale box holds no number.
NumeroLibre::Serie SerieDeFila(const ValoresVentanaPrincipal &valores, int fila, VentanaGeneracion &ventana,
                               std::int32_t idCliente);

// The next free number of row `fila` into `numero`; a row whose number cannot be worked out keeps
// the one before (0 at the start of the run). Row 0's goes into IgualarNros on the run's own
// connection, a missing table passed over.
void Numerar(platform::db::Connection &principal, platform::db::Connection &trabajo,
             const ValoresVentanaPrincipal &valores, int fila, VentanaGeneracion &ventana,
             std::int32_t idCliente, std::int32_t &numero);

}  // namespace NumeracionDosFilas
