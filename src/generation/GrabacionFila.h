#pragma once

#include "generation/ValoresCorrida.h"
#include "generation/ValoresVentanaPrincipal.h"
#include "vouchers/PasosGrabacion.h"

#include <functional>

class clsComprobantes;

// The save of a voucher the run filled for one destination row, the same for every path and for
// the difference voucher.
namespace GrabacionFila {

// The writer's arguments for destination row `fila`; the written vouchers go to the run's list.
ArgumentosGrabacion Argumentos(const ValoresVentanaPrincipal &valores, ValoresCorrida &estado, int fila);

// Saves under the company and branch of destination row `fila`, set back afterwards whatever the
// writer does, with `enSalida` run inside the transaction of each voucher the writer cuts: what it
// leaves on the origins is kept only with that voucher. The writer's result goes to
// estado.UltimoComprobante. False when the user cancelled at a customs dispatch without stock.
bool Grabar(const ValoresVentanaPrincipal &valores, ValoresCorrida &estado, clsComprobantes &comprobante,
            ArgumentosGrabacion &argumentos, int fila,
            const std::function<void(ContextoGrabacion &)> &enSalida);

}  // namespace GrabacionFila
