#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

// The unit price of a destination line from the origin line's price P, by the voucher's letter,
// whether P already includes VAT (F) and the line's VAT rate r. Letters A, M and E take prices
// without VAT, B, C and T with VAT; X and any other letter take P as it stands unless F.
namespace PrecioPorLetra {

bool SinIvaEnPrecio(const QString &letra);  // A, M, E
bool ConIvaEnPrecio(const QString &letra);  // B, C, T

struct UnaFila {
    QString letra;
    platform::Currency precio;       // P
    platform::Currency alicuota;     // r
    bool precioConIva = false;       // F
    bool analisis = false;           // the billing analysis is on
    bool origenRemito = false;       // the origins are delivery notes
    bool presupuestoConIva = false;  // the origin's prices include VAT ("S")
};
platform::Currency Precio(const UnaFila &caso);

struct DosFilas {
    QString letra;
    platform::Currency precio;
    platform::Currency alicuota;
    bool precioConIva = false;
    bool facturaXConIva = false;  // PF_FACT_X_IVAINCLUIDO is "S"
};
platform::Currency Precio(const DosFilas &caso);

}  // namespace PrecioPorLetra
