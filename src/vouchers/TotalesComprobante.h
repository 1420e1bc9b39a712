#pragma once

#include "platform/runtime/Currency.h"

#include <cstdint>

// The tax split and final total of a stored voucher of Facturas, from its header and lines, and
// their writing back after the voucher writer's commit. They read the stored rows only.
namespace vouchers {

class LecturaComprobante;

// The taxed ("G"), exempt ("E") and not-taxed ("N") nets of the lines after the header discount
// and surcharge, rounded; letters "B", "C" and "T" carry the VAT inside their line amounts, which
// is taken out. 0 without such lines. Failures reach the caller.
platform::Currency GetTotalGravado(std::int32_t IdFactura);
platform::Currency GetTotalExento(std::int32_t IdFactura);
platform::Currency GetTotalNoGravado(std::int32_t IdFactura);
// The VAT of the taxed lines, each line's net after the discount and surcharge, summed at four
// decimals.
platform::Currency GetTotalIVA(std::int32_t IdFactura);
// Internal taxes, perceptions, not-taxed concepts and other taxes of the header, rounded.
platform::Currency GetTotalTributos(std::int32_t IdFactura);

// The same of a voucher of Facturas already read: the five cost one read of its header and one of
// its lines.
platform::Currency GetTotalGravado(LecturaComprobante &factura);
platform::Currency GetTotalExento(LecturaComprobante &factura);
platform::Currency GetTotalNoGravado(LecturaComprobante &factura);
platform::Currency GetTotalIVA(LecturaComprobante &factura);
platform::Currency GetTotalTributos(const LecturaComprobante &factura);

// Records the gross-income-tax perception of an "A" or "M" voucher, then writes its total and tax
// split, the total into its current-account "DC" movements (divided among instalments, the
// remainder on the last) and into its cash movement (a cash sale), as one unit on
// ConexionPrincipal. A statement that fails is shown and passed over; the others still go. True
// when no error was left pending.
bool GrabarTotales(std::int32_t lngIdFactura);

// What the voucher writer knows of an output voucher it has written in the transaction still
// open, so that its totals read back nothing it holds.
struct ComprobanteEscrito {
    // The header and lines as written; null: read them.
    LecturaComprobante *lectura = nullptr;
    // How many "DC" movements name the voucher; -1: read them.
    int movimientosDC = -1;
    // No cash movement names the voucher yet.
    bool sinCaja = false;
    // Out: the total written into the header.
    platform::Currency total;
};
bool GrabarTotales(std::int32_t lngIdFactura, ComprobanteEscrito &escrito);

}  // namespace vouchers
