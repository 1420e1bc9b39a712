#pragma once

#include "vouchers/PasosGrabacion.h"

namespace platform::db {
class Recordset;
}

// The writer's own steps, in the order they run for each output voucher. Private to the writer.
namespace grabacion {

// Preparation; a failing statement is passed over and leaves its target as it was.
void ListaDePrecios(ContextoGrabacion &ctx);
void MontosPrevios(ContextoGrabacion &ctx);
void ClienteEIva(ContextoGrabacion &ctx);
// Company, customer and seller of the header; for another company the customer and the seller
// must exist there, or the save fails.
void EmpresaClienteVendedor(ContextoGrabacion &ctx, platform::db::Recordset &cabecera);

// The row id of a new header (the highest plus one), without a data source.
void NroInternoNuevo(ContextoGrabacion &ctx);
// The next number of the series into the header; a failing look-up reaches the caller.
void Numero(ContextoGrabacion &ctx, platform::db::Recordset &cabecera);
// After the commit: the shared counter of the series, under multi-purpose numbering.
void Contador(ContextoGrabacion &ctx);

// The header columns after the number.
void Columnas(ContextoGrabacion &ctx, platform::db::Recordset &cabecera);
// The cash movement of a cash sale.
SalidaPaso Caja(ContextoGrabacion &ctx);
// The cash movement Caja left for after the totals (ctx.cajaAlFinal), at the final total.
SalidaPaso CajaAlFinal(ContextoGrabacion &ctx);

// The header's values in the order of LecturaComprobante::columnas(), as the header recordset
// holds them now.
std::vector<QVariant> ValoresDeLectura(ContextoGrabacion &ctx, platform::db::Recordset &cabecera);

// The line of the list of generated vouchers: A-0003 - 00000124 and a line break.
QString LineaDeLista(const QString &letra, int boca, std::int32_t numero);

}  // namespace grabacion
