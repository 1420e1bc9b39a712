#pragma once

#include "generation/ValoresVentanaPrincipal.h"
#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

class FilasGrupo;
class LecturasCorrida;
namespace platform::db {
class Connection;
class Recordset;
}  // namespace platform::db

// One destination line of the one-row path per work row: its product (the product whose code is
// the row's CodProdPrincipal in the origin company), quantity, text, discounts, VAT rate and the
// unit price by the voucher's letter.
namespace LineasDestino {

struct Linea {
    std::int32_t IdProducto = 0;
    platform::Currency Cantidad;
    std::optional<QString> Detalle;  // none: the product's description stays
    platform::Currency Descuento;
    QString DescuentoTexto;
    platform::Currency Comision;
    std::optional<platform::Currency> IVAVentas;  // none: the product's own sales rate stays
    platform::Currency PRECIO;
};

// The sales VAT rate of the product: its sales VAT code, then that code's rate; none when the rate
// is not a number.
std::optional<platform::Currency> AlicuotaVentas(long long idProducto);

// The product of the code in the company; none when there is no such product.
std::optional<std::int32_t> ProductoDelCodigo(platform::db::Connection &principal, const QString &codigo,
                                              std::int32_t empresa);

// The line of the group's current row; none when its code has no product in the origin company.
// `precioConIva` is the run's flag, carried from row to row: the billing analysis sets it, and
// with delivery-note origins the row's price list says whether its prices include VAT.
std::optional<Linea> UnaFila(LecturasCorrida &lecturas, platform::db::Connection &principal,
                             const FilasGrupo &fila, const ValoresVentanaPrincipal &valores,
                             const QString &letra, bool &precioConIva);
// The same of a recordset's current row.
std::optional<Linea> UnaFila(LecturasCorrida &lecturas, platform::db::Connection &principal,
                             platform::db::Recordset &fila, const ValoresVentanaPrincipal &valores,
                             const QString &letra, bool &precioConIva);

// The line of the group's current row for a destination row of the two-row path, with the row's
// share as its quantity; none when its code has no product in the origin company. The price is
// worked out with the product's own rate; a letter-X invoice then keeps the row's rate.
struct DosFilasCaso {
    QString letra;
    std::int32_t tipo = 0;
    platform::Currency cantidad;
    bool precioConIva = false;
    bool facturaXConIva = false;  // PF_FACT_X_IVAINCLUIDO is "S"
};
std::optional<Linea> DosFilas(LecturasCorrida &lecturas, platform::db::Connection &principal,
                              const FilasGrupo &fila, const ValoresVentanaPrincipal &valores,
                              const DosFilasCaso &caso);

}  // namespace LineasDestino
