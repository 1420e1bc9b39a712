#pragma once

#include "printing/ContextoImpresion.h"

#include <QString>
#include <cstdint>

// The voucher's VAT by rate, as the footer prints it.
namespace DesgloseIVA {

// "IVA " + the rate in 6 characters + " " + the amount in 13, both right-aligned.
QString LineaDesglose(platform::Currency alicuota, platform::Currency iva);

// Prints DESGLOSE_IVA of the copy, found the raw way: its label, then a line per used slot, 50 twips
// apart. The slots already hold the VAT after the voucher's discounts and surcharge.
void ImprimirDesgloseIVA(ContextoImpresion &ctx, std::int16_t &maxLenght);

// The one VAT rate of the voucher's lines other than 0, as text ("21", "10,5"); empty when they
// carry none or several. Database failures reach the caller.
QString AlicuotaUnicaLineas(std::int32_t nroInterno);

}  // namespace DesgloseIVA
