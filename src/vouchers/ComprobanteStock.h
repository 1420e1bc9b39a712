#pragma once

#include <QString>
#include <cstdint>

// Operations of the voucher class that work on the stored vouchers alone: the header of an
// internal stock voucher, the letter, point of sale and number of a stored voucher, receipt or
// payment, and the cancel mark of a quotation or order.
namespace vouchers {

// Writes the header of a stock voucher of the type (letter "X", point of sale 0, the next number
// of that series, today, the remark as given) in Facturas on ConexionPrincipal, inside the
// transaction the caller may have open there, and returns its NroInterno. The row and its
// completing updates are one unit: on any failure nothing is left, the description is shown as a
// warning and the result is -1.
std::int32_t NewComprobanteStock(std::int32_t Tipo, const QString &Obs);

// Letter ("X" when Null), point of sale and number of a stored voucher (Facturas, Presupuestos
// for quotations) or receipt and payment (CobrosPagos) by its id and type. False, with the
// outputs untouched, when there is no such row. Failures reach the caller.
bool GetDatos(std::int32_t IdComprobante, std::int32_t Tipo, QString &Letra, std::int16_t &Boca,
              std::int32_t &Numero);

// Marks the quotation or order cancelled (ANTERIOR "CANCEL") and logs the decision. False, with the
// failure shown and nothing logged, when the mark could not be written.
bool CancelarComprobante(std::int32_t Tipo, std::int32_t NroInterno);

}  // namespace vouchers
