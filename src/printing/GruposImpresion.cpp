#include "printing/GruposImpresion.h"

// Each field group takes its place by DisenoComprobante::GrupoCampos as it is built; the print run
// walks the places in order whatever is in them.
GruposImpresion GruposPredeterminados() {
    return {};
}
