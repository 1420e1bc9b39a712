#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>

// One line of a voucher being built in memory (clsComprobantes). It reads nothing stored by itself
// except the product's description and tax codes when asked for its defaults.
class clsComprobantesItems {
public:
    std::int32_t IdProducto = 0;
    std::int32_t IdCombinacion = 0;
    QString Detalle;
    platform::Currency Unidad = platform::Currency(1);
    platform::Currency Cantidad = platform::Currency(1);
    platform::Currency Comision;
    platform::Currency PRECIO;
    platform::Currency Descuento;  // percentage
    QString DescuentoTexto;
    // When not 0 it multiplies the price in Importe.
    platform::Currency Unidad_1;
    platform::Currency IVAVentas;   // percent, sale vouchers
    platform::Currency IVACompras;  // percent, purchase vouchers

    const QString &GNEVENTAS() const { return m_GNEVENTAS; }
    const QString &GNECompras() const { return m_GNECompras; }

    // The product's description, when the line has a product. Failures reach the caller.
    void SetDefaultDetalle();
    // The product's sales and purchase rates and tax kinds, when the line has a product.
    void SetDefaultIVA();

    // Price (times Unidad_1 when set) by quantity, less the line's discount, rounded to the
    // decimals of FormatoGeneral with halves away from zero.
    platform::Currency Importe() const;

private:
    QString m_GNEVENTAS = QStringLiteral("G");
    QString m_GNECompras = QStringLiteral("G");
};
