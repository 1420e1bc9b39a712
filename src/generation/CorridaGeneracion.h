#pragma once

#include "generation/ValoresVentanaPrincipal.h"

#include <QString>
#include <cstdint>

// What the generation run calls back in the window that started it, besides reading its values.
class VentanaGeneracion {
public:
    virtual ~VentanaGeneracion() = default;
    // Readies the window for the next origin: the origin number emptied and focused, the hidden
    // items-per-voucher box back from "-1" to "0".
    virtual void LimpiarPantalla() = 0;
    // The letter of a voucher for the customer, from its VAT condition and the letter options of
    // the current company and branch; empty when the customer's condition cannot be read.
    virtual QString letraSegunCliente(std::int32_t idCliente) = 0;
};

namespace CorridaGeneracion {

// The generation run over the window's values, started by "C&rear Comprobantes" once the window's
// input checks passed.
void GenerarComprobantes(const ValoresVentanaPrincipal &valores, VentanaGeneracion &ventana);

}  // namespace CorridaGeneracion
