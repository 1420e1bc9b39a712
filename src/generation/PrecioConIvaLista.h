#pragma once

#include <QVariant>

class LecturasCorrida;
namespace platform::db {
class Connection;
}

// Whether the prices of a work row already include VAT, as the two-row path's header decides it
// for the lines of its destination row.
namespace PrecioConIvaLista {

// The row's price list says it (IvaIncluido "S"; Null reads "N"); a list that is not found, or
// cannot be read, leaves the run's flag as it was. The billing analysis always prices with VAT.
void DosFilas(LecturasCorrida &lecturas, platform::db::Connection &principal, const QVariant &idLista,
              bool analisis, bool &precioConIva);

}  // namespace PrecioConIvaLista
