#pragma once

#include "platform/runtime/Currency.h"
#include "vouchers/PasosGrabacion.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace platform::db {
class Connection;
}

// What the voucher writer keeps in step with the product master after each line it writes: the
// last purchase and sale prices, the supplier of a purchase invoice, and the consumption voucher
// of an assembled product. Statements run on the writer's connection, inside its transaction.
namespace GanchosProducto {

struct Linea {
    // The voucher.
    std::int32_t Tipo = 0;
    std::int32_t IdCliente = 0;  // the supplier of a purchase invoice
    QDateTime Fecha;
    std::int32_t NroInterno = 0;
    bool nuevo = false;  // the voucher had no NroInterno when the writer began it
    bool ActualizarPrecioUltCompra = false;
    // The line as written, with the product flags the line step looked up.
    std::int32_t IdProducto = 0;
    std::int32_t IdCombinacion = 0;
    platform::Currency PRECIO;
    platform::Currency Cantidad;
    QString Armado;
    QString BajaStock;
};

// The hooks in their order. A failing statement raises platform::VbError to the caller; the
// consumption voucher reports its own failures and its result is not used.
void Aplicar(const Linea &linea, platform::db::Connection &db);

// The writer's line slot: the line written, with its voucher and the product's Armado (default
// "N") and BajaStock (default "S") flags, read only when a consumption voucher can follow.
// The last purchase or sale prices are left for TrasLasLineas, which writes them once per output
// voucher (the later line of a product wins); its failures pass over as the lines' hooks do.
void DeLaLinea(ContextoGrabacion &ctx, const LineaGrabada &linea);
void TrasLasLineas(ContextoGrabacion &ctx);

}  // namespace GanchosProducto
