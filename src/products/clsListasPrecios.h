#pragma once

#include "products/clsListaPrecios.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace platform::db {
class Recordset;
}

// The catalogue of the current company's price lists, and the re-propagation of a source list's
// prices to the lists linked to it over the product set of the session.
class clsListasPrecios {
public:
    // The company's lists but those numbered "0" (the main list), the linked ones only when asked.
    std::vector<clsListaPrecios> GetAll(bool TraerLasEnlazadas) const;
    // The current company's main list; nothing when it has none (it is not created here).
    std::optional<clsListaPrecios> GetListaPrincipal() const;
    // The list of the current company; nothing for another company's list or none.
    std::optional<clsListaPrecios> GetLista(std::int32_t IdLista) const;

    // The product set a re-propagation walks: combinations with the columns IdProducto,
    // IdCombinacion, Descripcion, PrecioSugerido and CostoCalculadoMoneda, one for the whole
    // program; nullptr closes it.
    static void EstablecerProductosAActualizar(std::shared_ptr<platform::db::Recordset> productos);
    // Opens it over every combination of the current company's products, by product and combination.
    static void AbrirProductosDeLaEmpresa();

    // In one transaction on ConexionPrincipal, hands the price of each combination of the product
    // set (only those of idProd unless it is 0) in the list ListaGeneral (-1: the main list, whose
    // prices are the suggested prices) to the lists linked to it. True when committed; on any
    // failure, a product set that is not open included, everything is rolled back and the cause
    // shown.
    bool ActualizarCostosYListasEnlazadas(std::int32_t idProd, std::int32_t ListaGeneral);
};
