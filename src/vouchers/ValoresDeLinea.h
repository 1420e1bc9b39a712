#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>

// How the voucher writer works out two values of a line row it stores.
namespace grabacion {

// The VAT rate and tax kind a line stores: the purchase side for types 0, 6, 7 and 16, the sale
// side for 1, 2, 3 and 11, nothing for other types, and nothing for letter "E" or with the VAT
// switch off.
struct IvaDeLinea {
    platform::Currency Alic_IVA;
    QString GNE;
};
IvaDeLinea IvaDeLaLinea(std::int32_t tipo, const QString &letra, bool calculaIVA,
                        platform::Currency ivaVentas, const QString &gneVentas, platform::Currency ivaCompras,
                        const QString &gneCompras);

// A dispatch grid row's amount: price and quantity each rounded to their mask's decimals, less the
// discount percentage, rounded to the general decimals. The second unit takes no part.
platform::Currency ImporteDeRenglon(platform::Currency precio, platform::Currency cantidad,
                                    platform::Currency bonificacion);

}  // namespace grabacion
