#pragma once

#include <QString>
#include <cstdint>

namespace platform::db {
class Connection;
}

// With "Igualar Nros. Origen y Destino" the first voucher that the second destination row wrote for
// a group takes the number found for the group's first row, so that both carry one number; only
// when that number is free in the voucher's own series, else it keeps its own.
namespace RenumeracionX {

inline const QString MensajeNoRenumerado = QStringLiteral("No se pudo renumerar el comprobante X");

// The voucher `nroInterno` of `tabla` ("Facturas" or "Presupuestos") takes `numero`; 0 for no
// voucher. Answers false, after the warning without a title, when it could not.
bool Renumerar(platform::db::Connection &principal, const QString &tabla, std::int32_t nroInterno,
               std::int32_t numero);

// The number voucher `nroInterno` of `tabla` is stored with; 0 when it is not stored.
std::int32_t NumeroGuardado(platform::db::Connection &principal, const QString &tabla,
                            std::int32_t nroInterno);

}  // namespace RenumeracionX
