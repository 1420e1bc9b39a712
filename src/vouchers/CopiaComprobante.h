#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>

namespace vouchers {

// Writes a stored voucher again, header and lines, under a new type (0 keeps the source's),
// letter, point of sale and number, in the current company and branch; every other column is the
// source's (currency and quote included: Moneda and MonedaCotizacion change nothing). With
// AgregarIVAEnPrecio each line's PRECIO and Importe get their VAT rate added; the header's amounts
// stay as they are. The copy is one unit on ConexionPrincipal: a new NroInterno is taken again
// only when another copy took it meanwhile (a few times), any other failure leaves nothing.
// Answers the copy's NroInterno; 0 for receipts and payments (8, 9), a missing source or a
// failure. ComprobantesGenerados receives the copy's text ("N/C X 9999-00000124").
std::int32_t CopiarComprobante(std::int32_t IdComprobante, std::int32_t Tipo, const QString &NewLetra,
                               std::int16_t NewBoca, std::int32_t NewNumero, std::int32_t NewTipo,
                               const QString &NewAfectaStock, std::int16_t Moneda,
                               platform::Currency MonedaCotizacion, bool AgregarIVAEnPrecio,
                               bool MostrarNroCompGenerado, QString &ComprobantesGenerados);

}  // namespace vouchers
