#pragma once

#include "vouchers/PasosGrabacion.h"

// The line step of the voucher writer: the output voucher's lines into Facturas_Articulos (or
// Presupuestos_Articulos), sent together, then the line hooks of each in order. Private to the
// writer's steps.
namespace grabacion {

// The stored lines of the output voucher's NroInterno, when the call asks for it.
SalidaPaso BorrarLineas(ContextoGrabacion &ctx);

// Every line of the output voucher's range, in order. With module 61 a line that went through the
// dispatch allocation is written once per grid row it got (detail with the dispatch, quantity of
// the row), and the row is marked as written by this voucher; every other line is written from the
// line list, so the lines always add up to the header. Deshacer when a grid row cannot be read or a
// line cannot be saved; Detener after a Cancel at the no-stock question.
SalidaPaso Lineas(ContextoGrabacion &ctx);

// The lines Lineas will write, as its totals read them, when they come from the line list alone
// and can be known before the header row goes in; nothing otherwise.
std::optional<std::vector<vouchers::LecturaComprobante::Linea>> LineasPrevistas(ContextoGrabacion &ctx);

}  // namespace grabacion
