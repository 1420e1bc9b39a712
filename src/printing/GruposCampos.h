#pragma once

#include "printing/ContextoImpresion.h"

// The field groups of a voucher copy, in the order the print run calls them.
void GrupoImagenesYFacturaElectronica(ContextoImpresion &ctx);
void GrupoCabecera(ContextoImpresion &ctx);
void GrupoCliente(ContextoImpresion &ctx);
void GrupoTransporteYCondicion(ContextoImpresion &ctx);
void GrupoItems(ContextoImpresion &ctx);
void GrupoSumasItems(ContextoImpresion &ctx);
void GrupoTotales(ContextoImpresion &ctx);
void GrupoPie(ContextoImpresion &ctx);
