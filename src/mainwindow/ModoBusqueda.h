#pragma once

#include <QString>

// ModoBusqueda: the search kind handed to the voucher search window, and its answer: the picked
// NroInterno, an empty text when the search was cancelled, or "FacturarSeleccionados".
inline QString ModoBusqueda;
