#pragma once

#include "generation/CorridaGeneracion.h"
#include "generation/ValoresVentanaPrincipal.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace platform::db {
class Connection;
}

// The number that each destination row's voucher is to take on the two-row path, worked out
// before its header; row 0's is recorded in IgualarNros so that the letter-X vouchers of row 1
// can be given the same numbers afterwards. The writer still numbers the voucher when it saves.
namespace NumeracionDosFilas {

struct Serie {
    std::int32_t tipo = 0;
    std::int16_t boca = 0;
    QString letra;
    std::int32_t empresa = 0;
    std::int32_t sucursal = 0;
};

// The series of destination row `fila` for the group whose first row is of the customer; with
// "automatic letter" the customer's letter even where the row's box says "X". Error 13 when the
// point-of-sale box holds no number.
Serie SerieDeFila(const ValoresVentanaPrincipal &valores, int fila, VentanaGeneracion &ventana,
                  std::int32_t idCliente);

// The highest number of the series plus one, passing over numbers already taken in the series
// at most `MaximoSaltos` times: it never asks twice about one number.
constexpr int MaximoSaltos = 1000;
std::int32_t NumeroLibre(const Serie &serie);

// The number of each row in turn. A row whose number cannot be worked out keeps the one before
// (0 at the start of the run), as it did; row 0's goes into IgualarNros, passing over a missing
// table.
class Numeracion {
public:
    std::int32_t Numero(platform::db::Connection &trabajo, const ValoresVentanaPrincipal &valores, int fila,
                        VentanaGeneracion &ventana, std::int32_t idCliente);

private:
    std::int32_t m_numero = 0;
};

}  // namespace NumeracionDosFilas
