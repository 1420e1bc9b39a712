#pragma once

#include "platform/runtime/Currency.h"
#include "taxes/clsRetencionesPercepcionesIIBB.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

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

// The header columns the totals write: the perception only on "A" and "M" vouchers.
struct TotalesCabecera {
    std::optional<platform::Currency> percepcion;
    platform::Currency total;
    platform::Currency tributos;
    platform::Currency iva;
    platform::Currency noGravado;
    platform::Currency exento;
    platform::Currency gravado;
    bool operator==(const TotalesCabecera &) const = default;
};

// The totals a voucher's header will get, worked out before its row goes in from the header's
// values and the lines it is about to get, so that the row goes in once with them. `percepcion`
// receives the perception's computation for the totals to reuse. Reads only what a run keeps;
// failures reach the caller.
TotalesCabecera PreverTotales(LecturaComprobante &factura,
                              std::optional<clsRetencionesPercepcionesIIBB::CalculoPercepcion> &percepcion);

// What the voucher writer knows of an output voucher it has written in the transaction still
// open, so that its totals read back nothing it holds.
struct ComprobanteEscrito {
    // The header and lines as written; null: read them.
    LecturaComprobante *lectura = nullptr;
    // How many "DC" movements name the voucher; -1: read them.
    int movimientosDC = -1;
    // No cash movement names the voucher yet.
    bool sinCaja = false;
    // What the header row went in with, when it went in with its totals foreseen: they are written
    // again only when the totals come out otherwise. `entradas`: the header and lines they were
    // foreseen from; when the written ones hold the same values, they are not worked out again.
    const TotalesCabecera *previstos = nullptr;
    const LecturaComprobante *entradas = nullptr;
    // The values those columns had before the totals were foreseen into them, which the totals
    // work from.
    const std::vector<std::pair<QString, QVariant>> *anteriores = nullptr;
    const clsRetencionesPercepcionesIIBB::CalculoPercepcion *percepcion = nullptr;
    // Out: the total written into the header.
    platform::Currency total;
};
bool GrabarTotales(std::int32_t lngIdFactura, ComprobanteEscrito &escrito);

}  // namespace vouchers
