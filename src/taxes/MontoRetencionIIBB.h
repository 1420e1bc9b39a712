#pragma once

#include "platform/runtime/Currency.h"
#include "taxes/clsRetencionIIBB.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

class GrillaComprobante;

// What the amount window frmRetencionIIBB works out, apart from its controls: the amount of tax of
// a withholding code on a voucher amount (a flat rate, or rates by product category over the
// voucher's lines), and the answer its buttons give through element 1 of ParametrosBusqueda.
// The perception of a sale voucher uses it without showing the window.
class MontoRetencionIIBB {
public:
    // Set by the caller before the amount is worked out.
    std::int32_t IdFactura = 0;
    std::int32_t IdRetencion = 0;
    platform::Currency DescuentoGeneral;
    platform::Currency RecargoGeneral;
    const GrillaComprobante *MSFlexGrid = nullptr;  // not owned
    int MSFlexGrid_colIdProducto = 0;
    int MSFlexGrid_colImporte = 0;
    int MSFlexGrid_colIVA = 0;
    platform::Currency MontoFactura;
    std::int32_t CodReten = 0;
    // Replaced by the code's rate when the amount is worked out.
    platform::Currency Porcentaje;
    QDateTime Fecha;
    QString LetraFactura;
    bool RetencionAutomatica = false;

    // The amount of the code at the start of the text (a code that does not exist gives 0, one
    // without a rate applies 1 %), rounded to the general decimals.
    platform::Currency CalcularMonto(const QString &textoCodigo);
    // The same for a code already a number.
    platform::Currency CalcularMonto(std::int32_t codigo);

    // Element 1 of ParametrosBusqueda after "&Aceptar" with the amount box's text (blank is 0; a
    // text that is no amount is an error), and after "&Cancelar".
    static void Aceptar(const QString &textoMonto);
    static void Cancelar();

private:
    clsRetencionIIBB m_retencion;
};
