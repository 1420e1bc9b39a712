#pragma once

namespace basImpresorasFiscales {

// Brings the fiscal-printer table up to date at start-up: two models renamed, and the rows of
// "EPSON TM-300AF" (5) and "EPSON TM-U220AF" (6) added when no row has their name. A failing rename
// is shown and a refused row logged, and the rest goes on; a table that cannot be read reaches the
// caller. Running it again changes nothing.
void ActualizarImpresorasFiscales();

}  // namespace basImpresorasFiscales
