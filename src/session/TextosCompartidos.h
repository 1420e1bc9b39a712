#pragma once

#include <QString>

// ModoBusqueda: the search kind handed to the voucher search window, and its answer: the picked
// NroInterno, an empty text when the search was cancelled, or "FacturarSeleccionados"; the
// calendar leaves the picked date in it.
inline QString ModoBusqueda;

// The answer of the one-line and date prompts; it keeps the last answer until one writes it again.
inline QString TextoCompartido;
