/*
 * Builds the table that links each field group of a voucher with the function that prints it.
 */
#include "printing/GruposImpresion.h"

#include "printing/GruposCampos.h"

GruposImpresion GruposPredeterminados() {
    using G = DisenoComprobante::GrupoCampos;
    GruposImpresion g;
    // The enum value is the index, so the order of the groups follows GrupoCampos and not the
    // order of these assignments.
    g[static_cast<int>(G::ImagenesYFacturaElectronica)] = GrupoImagenesYFacturaElectronica;
    g[static_cast<int>(G::Cabecera)] = GrupoCabecera;
    g[static_cast<int>(G::Cliente)] = GrupoCliente;
    g[static_cast<int>(G::TransporteYCondicion)] = GrupoTransporteYCondicion;
    g[static_cast<int>(G::Items)] = GrupoItems;
    g[static_cast<int>(G::SumasItems)] = GrupoSumasItems;
    g[static_cast<int>(G::Totales)] = GrupoTotales;
    g[static_cast<int>(G::Pie)] = GrupoPie;
    return g;
}
