#pragma once

#include "printing/ContextoImpresion.h"
#include "printing/DisenoComprobante.h"

#include <array>
#include <functional>

// A field group prints its keys for the copy being printed. A failure it lets through is passed
// over: the print run goes on with the next group.
using GrupoImpresion = std::function<void(ContextoImpresion &)>;
using GruposImpresion = std::array<GrupoImpresion, DisenoComprobante::kCantidadGrupos>;

// The field groups of a voucher, by DisenoComprobante::GrupoCampos; an empty entry prints
// nothing.
GruposImpresion GruposPredeterminados();
