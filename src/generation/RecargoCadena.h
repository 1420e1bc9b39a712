#pragma once

#include <QString>
#include <cstdint>

namespace platform::db {
class Connection;
}

// What the two-row path and the difference voucher leave on every voucher they write: the
// surcharge of the category "R/" over the voucher's amount, after its save, and the link back to the
// origin of orders and quotations, stored with the voucher's header.
namespace RecargoCadena {

// The category asks for the surcharge: "R/" in any case.
bool ConRecargo(const QString &categoria);

// RecargoTotal and RecargoPorc become the percentage as typed, RecargoMonto that percentage of the
// voucher's amount, on the voucher's own table. A percentage that is no number leaves the voucher
// as the writer stored it. Failures reach the caller.
void AplicarRecargo(platform::db::Connection &principal, std::int32_t nroInterno, bool enPresupuestos,
                    const QString &porcentaje);

// Orders and quotations (origin types 10, 13, 14, 15) are named by the voucher made from them.
bool ConCadena(std::int32_t tipoOrigen);

// What a voucher made from the origin stores in Anterior: "P" and its NroInterno. The writer
// stores it with the voucher's header, so every voucher of a split names the origin.
QString Anterior(std::int32_t origen);

}  // namespace RecargoCadena
