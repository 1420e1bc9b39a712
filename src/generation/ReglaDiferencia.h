#pragma once

#include "platform/runtime/Currency.h"

#include <QString>

// ReglaDiferencia: the share of a work row's quantity Q that a destination row takes while two
// rows are in use, by the row's rule ">", "=" or "<" (the window keeps the two rules
// complementary: ">" with "<", "=" with "=").
namespace ReglaDiferencia {

// Whether "=" works with whole halves and a difference voucher: the category "M" together with
// grouping by code (a grouping length above 0) or "Usar Comodin".
bool ConDiferencia(const QString &categoria, const QString &agruparLenCod, bool usarComodin);

// "<": the whole part of Q/2. ">": Q less the "<" share, so the two shares of a pair always add
// up to Q. "=": Q/2, or the whole part of Q/2 with ConDiferencia. Any other rule takes nothing.
platform::Currency Parte(const QString &regla, platform::Currency cantidad, bool conDiferencia);

// What "=" with a difference voucher leaves of Q after both whole halves: Q - 2W, one unit for
// an odd whole Q, the fraction too for a Q with one (0,5 for 2,5); 0 or less owes nothing.
platform::Currency Diferencia(platform::Currency cantidad);

// Q rounded to a whole number (halves to even) modulo 2, with the sign of Q: 1 when "=" with a
// difference voucher leaves the odd unit of Q to that voucher.
int Resto(platform::Currency cantidad);

}  // namespace ReglaDiferencia
