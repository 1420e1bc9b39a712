#pragma once

#include "platform/runtime/Currency.h"

#include <array>
#include <cstdint>

// One rate of the voucher's VAT and the VAT at that rate.
struct EntradaIVA {
    platform::Currency alicuota;
    platform::Currency monto;
};
constexpr int kEntradasTablaIVA = 20;
using TablaIVA = std::array<EntradaIVA, kEntradasTablaIVA>;

// The amounts a voucher prints, from what its writer stored and the current account charges: the
// total, the net after the header discount and surcharge (with the interest), the VAT shown apart,
// the additional VAT of customers of VAT category 5, the other taxes, and the VAT by rate. The
// printed parts add up to the total and the rates add up to the VAT, to the cent.
struct ImportesImpresos {
    platform::Currency total, neto, iva, ivaNoInscripto, percepciones;
    // The VAT by rate in the order the rates first appear in the lines; adds up to `iva`, or for
    // letters that carry the VAT inside the price to the VAT they contain.
    TablaIVA tabla{};
    // The first rate that did not fit in the table; 0 when all did.
    platform::Currency alicuotaExcedida;
};

namespace importesimpresos {

// Reads the voucher and its lines. Database failures reach the caller.
ImportesImpresos Leer(std::int32_t nroInterno);

// Shares `total` among the rates in proportion to their amounts, each rounded to the cent; the
// cents the rounding leaves over or short go to the rate with the largest amount.
void Repartir(TablaIVA &tabla, platform::Currency total);

}  // namespace importesimpresos
