#pragma once

#include "generation/DivisionFilas.h"
#include "generation/ValoresCorrida.h"
#include "generation/ValoresVentanaPrincipal.h"

#include <cstdint>
#include <vector>

namespace platform::db {
class Connection;
}
class clsComprobantes;

// The difference voucher of a group on the two-row path: when "=" in category M gave both
// destination rows only whole halves, what each work row still owes goes into one more voucher of
// destination row 0, so that the two rows and this voucher add up to every quantity.
namespace ComprobanteDiferencia {

// What the run hands over.
struct Entrada {
    const ValoresVentanaPrincipal &valores;
    ValoresCorrida &estado;             // blnPrecioConIva is read; the save is recorded here
    platform::db::Connection &trabajo;  // the run's connection, where Tramelo is
    clsComprobantes &comprobante;       // cleared and filled anew; keeps the voucher afterwards
};

// Fills the voucher for group `grupo`: the header from destination row 0 and the group's first work
// row, and one line per work row listed in `deudas` (IdsDiferencia of row 1's pass) whose code has
// a product in the origin company, of the quantity it owes. Answers the origins of those lines, in
// the order of their rows; none when the voucher got no line.
std::vector<std::int32_t> Llenar(const Entrada &entrada, std::int32_t grupo,
                                 const std::vector<DivisionFilas::Deuda> &deudas);

// Fills and writes it through the voucher writer under the company and branch of destination row 0
// (set back afterwards, also when the writer fails). The origins of its lines are marked processed
// (and, in Presupuestos, their lines delivered) inside the transaction of the last voucher the
// writer cuts, so never without it; every voucher it cuts names `anterior` as its origin (Anterior)
// unless `anterior` is negative. Answers the writer's result, also left in
// estado.UltimoComprobante; 0 without writing when no line was added. The caller checks the voucher
// object's m_blnCancelarSinStock afterwards, as after every save of the run.
std::int32_t Grabar(const Entrada &entrada, std::int32_t grupo,
                    const std::vector<DivisionFilas::Deuda> &deudas, std::int32_t anterior = -1);

}  // namespace ComprobanteDiferencia
