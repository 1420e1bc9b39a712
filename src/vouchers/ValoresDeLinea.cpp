/*
 * Chooses which side's VAT rate and kind a voucher line stores, and works out a row's amount with
 * the session's number masks.
 */
#include "vouchers/ValoresDeLinea.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/Format.h"
#include "session/EstadoSesion.h"

namespace grabacion {

namespace {

using platform::Currency;

bool ladoCompras(std::int32_t tipo) {
    return tipo == 0 || tipo == 6 || tipo == 7 || tipo == 16;
}

bool ladoVentas(std::int32_t tipo) {
    return tipo == 1 || tipo == 2 || tipo == 3 || tipo == 11;
}

// Rounds by writing the number with the mask and reading the text back, so the mask alone sets the
// decimals.
Currency redondeo(Currency valor, const QString &mascara) {
    return platform::CCur(platform::Format(valor, mascara));
}

}  // namespace

IvaDeLinea IvaDeLaLinea(std::int32_t tipo, const QString &letra, bool calculaIVA, Currency ivaVentas,
                        const QString &gneVentas, Currency ivaCompras, const QString &gneCompras) {
    if (letra == QLatin1String("E") || !calculaIVA) return {};
    if (ladoCompras(tipo)) return {ivaCompras, gneCompras};
    if (ladoVentas(tipo)) return {ivaVentas, gneVentas};
    return {};
}

Currency ImporteDeRenglon(Currency precio, Currency cantidad, Currency bonificacion) {
    const auto &s = mMainTramvale::Sesion();
    // With masks of two decimals, 2.50 by 3 gives 7.50; a discount of 10 takes off 0.75 and leaves
    // 6.75.
    Currency a = redondeo(precio, s.FormatoPrecio) * redondeo(cantidad, s.FormatoCantidad);
    a = a - bonificacion * a / 100;
    return redondeo(a, s.FormatoGeneral);
}

}  // namespace grabacion
