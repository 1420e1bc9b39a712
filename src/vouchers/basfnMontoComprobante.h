#pragma once

#include "platform/runtime/Currency.h"

#include <cstdint>

namespace vouchers {
class LecturaComprobante;
}

// The amount of a voucher already stored in Facturas (invoices, notes, delivery notes) or
// Presupuestos (quotations and orders), and its parts, from its header and lines. Reads only.
//
// Letters "A", "M" and "E" keep the line amounts net with the VAT on top; the other letters carry
// the VAT inside the line amounts. The group is found by searching the letter in "AME", so an
// empty letter belongs to it. "Rounded" is through the general number mask, halves away from zero.
// A voucher that does not exist reads as an empty letter with no lines and amounts 0. Database
// failures reach the caller.
namespace basfnMontoComprobante {

// The amount of the voucher. With VAT, other taxes, every line and the IVA_Tipo 5 rule asked and
// no recomputation (blnRecalcular, or the session's RecalcularSiempreMontoComprobante), a stored
// MontoComprobante comes back as stored, and both nets receive ImpNeto. Otherwise, with N the net
// after the header discount and surcharge, V the VAT, O the other taxes, I the interest and Q the
// day's quote of its currency (when blnEnMonedaCorriente, else 1): (N + V + O + I) × Q for a
// quotation or order, a letter of "AME" or when the VAT is asked, else (N − V − O + I) × Q.
// blnConNoStock and blnConStock include the lines of products with BajaStock "N" and "S".
// curNetoGravado and curNeto receive the taxed net and the net of the included lines, after the
// header discount and surcharge.
platform::Currency fnMontoComprobante(std::int32_t lngNroInterno, bool blnConIVA, bool blnPresupuesto,
                                      bool blnEnMonedaCorriente, bool vntConOtrosImpuestos,
                                      bool blnConNoStock, bool blnConStock, bool blnIVATipo5,
                                      platform::Currency &curNetoGravado, platform::Currency &curNeto,
                                      bool blnFormatear, bool blnRecalcular);

// The sum of the rounded line amounts as stored, before the header discount and surcharge. Adds
// the taxed net and the net of the lines (VAT taken out for letters outside "AME") to the two
// outputs and then applies the header's discount and surcharge percentages to both.
platform::Currency fnNetoItems(std::int32_t lngNroInterno, bool blnConNoStock, bool blnConStock,
                               bool blnPresupuesto, platform::Currency &curNetoGravado,
                               platform::Currency &curNeto, bool blnFormatear);

// The lines' amount after the header discount and surcharge; for letters outside "AME" the VAT is
// taken out unless blnNetoConIVA. The outputs start at 0 and are filled by fnNetoItems.
platform::Currency fnNetoComprobante(std::int32_t lngNroInterno, bool blnConNoStock, bool blnConStock,
                                     bool blnPresupuesto, bool blnNetoConIVA,
                                     platform::Currency &curNetoGravado, platform::Currency &curNeto,
                                     bool blnFormatear);

// The VAT of the included lines after the header's discount and surcharge amounts; 0 for a
// letter-X invoice or note. Quotations and orders take the VAT group of their price list. Leaves
// the additional VAT of IVA_Tipo 5 customers in curIVAAdicional().
platform::Currency fnIVAComprobante(std::int32_t lngNroInterno, bool blnPresupuesto, bool blnFormatear,
                                    bool blnConNoStock, bool blnConStock);

// The additional VAT of the last voucher fnIVAComprobante went through: half the rate applied to
// each line amount with its VAT, not scaled by the discount and surcharge.
platform::Currency curIVAAdicional();

// The header's perceptions, untaxed concepts, internal and other taxes, rounded; 0 for the
// quotation table.
platform::Currency fnOtrosImpuestos(std::int32_t lngNroInterno, bool blnPresupuesto);

// The header's interest, rounded; 0 for the quotation table.
platform::Currency fnInteresComprobante(std::int32_t lngNroInterno, bool blnPresupuesto);

// The same amounts of a voucher already read: several of them cost one read of its header and
// one of its lines (lines filtered by BajaStock are read apart).
platform::Currency fnMontoComprobante(vouchers::LecturaComprobante &comprobante, bool blnConIVA,
                                      bool blnEnMonedaCorriente, bool vntConOtrosImpuestos,
                                      bool blnConNoStock, bool blnConStock, bool blnIVATipo5,
                                      platform::Currency &curNetoGravado, platform::Currency &curNeto,
                                      bool blnFormatear, bool blnRecalcular);
platform::Currency fnNetoComprobante(vouchers::LecturaComprobante &comprobante, bool blnConNoStock,
                                     bool blnConStock, bool blnNetoConIVA, platform::Currency &curNetoGravado,
                                     platform::Currency &curNeto, bool blnFormatear);
platform::Currency fnIVAComprobante(vouchers::LecturaComprobante &comprobante, bool blnFormatear,
                                    bool blnConNoStock, bool blnConStock);
platform::Currency fnOtrosImpuestos(const vouchers::LecturaComprobante &comprobante);

}  // namespace basfnMontoComprobante
