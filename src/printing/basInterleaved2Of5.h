#pragma once

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>

namespace platform::db {
class Recordset;
}

// The barcodes of the vouchers: Interleaved 2 of 5 as the bar-and-space string the font "2 de 5"
// draws ("0" narrow bar, "1" wide bar, "2" narrow space, "3" wide space), and the digits of the
// payment-network (Pago Fácil) code. A character that is not a digit where one is needed raises
// a type mismatch for the caller to pass over.
namespace basInterleaved2Of5 {

// The text loses its end blanks and, with `conDigito`, gains the check digit (weights 3, 1, 3, ...
// from the last digit) at its end. A last digit without a pair is left out of the bars.
QString CodificarI2de5(QString &texto, bool conDigito);
// The five widths of a digit, "0" narrow and "1" wide; empty for anything but 0 to 9.
QString PatronDigitoI2de5(int digito);

int DiaDelAnio(const QDate &fecha);
// YYDDD: two-digit year and day of the year.
QString FechaJuliana(const QDate &fecha);
long DiasEntreFechas(const QDateTime &primera, const QDateTime &segunda);
// The customer's number, first 14 characters, zeros added at its end up to 14; empty when it is
// not a number. Database failures reach the caller.
QString CampoClientePagoFacil(std::int32_t idCliente);
// The amount's integer part in w1 digits (its leading digits when longer) and w2 decimals, cut,
// never rounded.
QString ImporteAnchoFijo(platform::Currency importe, int w1, int w2);
// The same for importe × porcentaje / 100.
QString ImporteAnchoFijo2(platform::Currency importe, double porcentaje, int w1, int w2);
// The payment network's check digit: the text loses its end blanks; first digit plus the
// following ones weighted 3, 5, 7, 9, 3, ...; half the sum, modulo 10.
QString DigitoVerificadorPagoFacil(QString &texto);

// 31/12/1899: a date that is not given.
QDateTime FechaMarcador();
// CodigoPagoFacil of the voucher row: company number, amount, first due date, customer, currency,
// second-due-date surcharge and days, two check digits; 42 digits (52 with module flag 62).
QString ObtenerCodigoPagoFacil(platform::db::Recordset &comprobante, bool conFechas, QDateTime primera,
                               const QDateTime &segunda, double porcentaje);

}  // namespace basInterleaved2Of5
