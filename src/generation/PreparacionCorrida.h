#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace platform::db {
class Connection;
}

// The set-up of a generation run: the run-wide values every later phase reads, taken from the
// main window's values and the family database. Nothing is written here.
namespace PreparacionCorrida {

// The hidden items-per-voucher box: a value of 0 (an empty or non-numeric text counts as 0) reads
// "-1" for the run; any other text stays.
QString ItemsPorComprobante(const QString &texto);

// Every voucher the run writes holds at least one line: false when a destination row it writes
// from (row 0, and row 1 as well on the two-row path) asks for fewer items a voucher.
bool ItemsPorComprobanteValidos(const std::array<QString, 2> &ibxItemsPorCom, bool unaFila);
inline const QString MensajeItemsPorComprobante =
    QStringLiteral("No se generaron comprobantes: los items por comprobante deben ser 1 o más.");

// The question asked when the invoice date typed differs from today's; empty when they agree.
QString PreguntaFecha(const QString &ibxFecha);

// A destination type writes to Presupuestos: 10 and 13.
bool DestinoPresupuesto(std::int32_t tipo);

// The state of processed origins of the type: Factura of CambioDeEstadosDeComprobantes, 2 when
// the type has no row or its value is Null.
std::int32_t EstadoOrigenProcesado(platform::db::Connection &principal, std::int32_t tipoOrigen);

// The origin header and line tables with their aliases: "Facturas pre" and
// "Facturas_Articulos pa" for the types 1 and 11, "Presupuestos pre" and
// "Presupuestos_Articulos pa" for 10 and 13. Any other type raises error 5.
QString TablaOrigen(std::int32_t tipoOrigen);
QString TablaOrigenArticulos(std::int32_t tipoOrigen);
// The origin lines live in Presupuestos_Articulos.
bool LineasEnPresupuestos(std::int32_t tipoOrigen);

}  // namespace PreparacionCorrida
