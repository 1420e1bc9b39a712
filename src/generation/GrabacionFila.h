#pragma once

#include "generation/ValoresCorrida.h"
#include "generation/ValoresVentanaPrincipal.h"
#include "vouchers/PasosGrabacion.h"

#include <QString>
#include <cstdint>
#include <functional>

class clsComprobantes;

// The save of a voucher the run filled for one destination row, the same for every path and for
// the difference voucher.
namespace GrabacionFila {

// The lines per voucher a row's box gives the writer: its value without the fraction, a value past
// the 32-bit range taken as the nearest end of it (the box takes three digits, a configuration file
// anything).
std::int32_t ItemsPorComprobante(const QString &texto);

// The writer's arguments for destination row `fila`; the written vouchers go to the run's list.
ArgumentosGrabacion Argumentos(const ValoresVentanaPrincipal &valores, ValoresCorrida &estado, int fila);

// The writer rolled a voucher back without keeping an error: the group is not generated.
struct ComprobanteNoGenerado {};

// A voucher the run must not write: its group fails with the cause, and the run goes on.
struct ComprobanteRechazado {
    QString causa;
};
inline const QString MensajeImporteFueraDeRango = QStringLiteral(
    "El importe de una línea excede el máximo que admite el sistema: revise la cantidad y el precio "
    "en el comprobante de origen.");
inline const QString MensajeTotalNegativo = QStringLiteral(
    "El total del comprobante sería negativo: revise las cantidades del comprobante de origen.");

// Saves a voucher of the group through the writer (ComprobanteRechazado first, for a line out of the
// money range or a negative total), which answers -1 when it rolled it back: that
// never passes unseen. The writer's kept error reaches the caller as platform::VbError, or
// ComprobanteNoGenerado when it kept none.
std::int32_t GrabarExigiendo(clsComprobantes &comprobante, ArgumentosGrabacion &argumentos);

// After a save: whether the user cancelled at a customs dispatch without stock, which undoes the
// run. Without the customs-dispatch module such a stop only means the voucher was not written: it
// reaches the caller as ComprobanteNoGenerado.
bool CanceladaSinStock(const clsComprobantes &comprobante);

// Saves under the company and branch of destination row `fila`, set back afterwards whatever the
// writer does, with `enSalida` run inside the transaction of each voucher the writer cuts: what it
// leaves on the origins is kept only with that voucher. The writer's result goes to
// estado.UltimoComprobante and its list of generated vouchers to estado.ListasGeneradas; a rollback
// reaches the caller as GrabarExigiendo says. False when the user cancelled at a customs dispatch
// without stock.
bool Grabar(const ValoresVentanaPrincipal &valores, ValoresCorrida &estado, clsComprobantes &comprobante,
            ArgumentosGrabacion &argumentos, int fila,
            const std::function<void(ContextoGrabacion &)> &enSalida);

}  // namespace GrabacionFila
