#include "generation/NumeroLibre.h"

#include "vouchers/clsComprobantes.h"

namespace NumeroLibre {

std::int32_t Siguiente(clsComprobantes &comprobante, std::int16_t tipo, std::int16_t boca,
                       const QString &letra, std::int32_t empresa, std::int32_t sucursal) {
    std::int32_t numero = comprobante.ObtenerUltimoNumeroReal(tipo, boca, letra, empresa, sucursal) + 1;
    for (int i = 0; i < Intentos && comprobante.ComprobanteExists(tipo, numero, boca, letra, -1); ++i)
        ++numero;
    return numero;
}

}  // namespace NumeroLibre
