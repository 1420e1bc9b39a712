#pragma once

#include "printing/ContextoImpresion.h"

#include <QString>
#include <cstdint>

// The voucher's VAT by rate: the table the item lines fill and the breakdown the footer prints.
namespace DesgloseIVA {

// The line's VAT (amount × rate / 100 for letters of "AME", else the VAT inside the amount),
// rounded through the general mask, added to the slot of its rate or to the first free slot.
// False when all 20 slots hold other rates: the VAT is not recorded.
bool AcumularIVA(TablaIVA &tabla, const QString &letra, platform::Currency alicuota,
                 platform::Currency importe);

// A slot's VAT after the voucher's discounts: each discount of the text in turn ("10 y 5", each
// part possibly chained with "+") when `multiples`, else the discount less the surcharge.
platform::Currency ConDescuentos(platform::Currency iva, const QString &sBonif_AMostrar, bool multiples,
                                 double cBonif_Real, double dblrecargo);

// "IVA " + the rate in 6 characters + " " + the amount in 13, both right-aligned.
QString LineaDesglose(platform::Currency alicuota, platform::Currency iva);

// Prints DESGLOSE_IVA of the copy, found the raw way: its label, then a line per used slot, 50 twips
// apart.
void ImprimirDesgloseIVA(ContextoImpresion &ctx, std::int16_t &maxLenght);

// The one VAT rate of the voucher's lines other than 0, as text ("21", "10,5"); empty when they
// carry none or several. Database failures reach the caller.
QString AlicuotaUnicaLineas(std::int32_t nroInterno);

}  // namespace DesgloseIVA
