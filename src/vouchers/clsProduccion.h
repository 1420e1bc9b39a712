#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>

// Assembled products, kits and tasks (Productos.Armado "S", components in ProductosArmados): the
// consumption voucher that takes their components out of stock when a voucher moves them, linked
// in FacturasProductosArmadosEntradaSalida; deleting and annulling a voucher with its consumption
// vouchers; and sums of the components' prices and costs. Keeps nothing between calls. Writes run
// as one unit on ConexionPrincipal, inside the caller's transaction when there is one.
class clsProduccion {
public:
    clsProduccion() = default;

    // Writes the consumption voucher of the product moved by voucher iNroInterno: a stock voucher
    // of type Tipo (letter "X", point of sale 0) with one line per component, its quantity per
    // unit (or per its formula, with ParametrosSeparadosPorComas as V1, V2 ...) times iCantidad,
    // and the link row. False, with nothing written, for a product that is missing, not assembled
    // or without components, and after a formula that fails (its message shown).
    bool AgregarComprobante(std::int32_t iNroInterno, std::int32_t iProducto, platform::Currency iCantidad,
                            std::int16_t intArmadoTipo, const QString &ParametrosSeparadosPorComas,
                            std::int16_t Tipo);

    // Deletes the voucher and each of its consumption vouchers with their links; false, with
    // nothing deleted, when one of them could not be deleted.
    bool EliminarComprobante(std::int32_t iNroInterno, std::int32_t TipoComp, bool EsContadoEfectivo,
                             bool IsPresupuesto);

    // A quotation or delivery note is marked annulled and cut out of the chain (the vouchers made
    // from it and the one it was made from lose their link to it). An invoice or note is annulled
    // with its consumption vouchers; false, with nothing changed, when it cannot be.
    bool AnularComprobante(std::int32_t iNroInterno, bool blnEsPresupuesto, bool blnesRemito);

    // The average list price of the components with a quantity (every combination of each in the
    // list counts); SumaCantidades receives the sum of their quantities. Failures reach the caller.
    platform::Currency PreciosComponentes(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                          std::int32_t IdListaPrecios, platform::Currency &SumaCantidades);
    // The sum of quantity times cost of combination 0 of each component; TipoCosto 1 standard, 2
    // last purchase, 3 calculated, 4 weighted average, 5 historic weighted average, else 0.
    // A component row without product or quantity raises error 94 to the caller.
    platform::Currency CostosComponentes(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                         std::int32_t TipoCosto);
};
