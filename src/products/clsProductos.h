#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>

// The one place through which the other subsystems read single facts about a product or one of
// its combinations, and the writes of supplier links, combinations and product removal. It keeps
// nothing between calls: make one where it is needed. Look-ups select by id alone (whatever the
// company) unless they say otherwise; every text they return passes through NullDefault.
// Look-up failures reach the caller; the writes report theirs through their message and result.
class clsProductos {
public:
    // The first purchase from a supplier links it to the product: the link of the same supplier,
    // product and combination is replaced, and the supplier becomes the combination's calculation
    // supplier when it is the company's only one. False only when the count of links fails.
    bool AgregarProveedor(std::int32_t IdProducto, std::int32_t IdCombinacion,
                          std::int32_t IdProveedorCliente, const QString &Fecha,
                          platform::Currency CostoEstandar, std::int16_t CostoCalculadoMoneda,
                          const QString &Descuento, const QString &DescuentoPorcentajeMonto);
    // Removes the link and clears the calculation supplier when it was this one; false when the
    // clearing fails.
    bool QuitarProveedor(std::int32_t IdProducto, std::int32_t IdCombinacion,
                         std::int32_t IdProveedorCliente);
    // Deletes the product with its combinations and their details in one transaction; refuses
    // (deleting nothing) a product that voucher lines, sale prices, supplier links, dispatches or
    // serial numbers still name. True when it was deleted.
    bool EliminarProdcuto(std::int32_t IdProducto);
    bool AgregarCombinacion(std::int32_t IdProducto, std::int32_t IdCombinacion, const QString &Descripcion,
                            const QString &IVACompras, const QString &IVAVentas, const QString &CodBarras,
                            platform::Currency PrecioCostoEstandar, platform::Currency PrecioUltimaCompra,
                            platform::Currency PuntoPedido, platform::Currency StockMax,
                            platform::Currency StockMin, platform::Currency PrecioUltimaVenta,
                            platform::Currency Comision, std::int16_t ActCostoPrecioLista,
                            platform::Currency ActCostoPrecioPorc, std::int16_t CostoCalculadoMoneda,
                            platform::Currency CantidadBulto, platform::Currency CompraMinima,
                            const QString &CantBultoCompraMin);
    // Both billing limits on every combination of every product of the current company.
    bool AplicarLimitesFacturacionATodosLosProductos(platform::Currency CantidadMaxima,
                                                     platform::Currency PrecioMaximo);

    // What the combination really costs: the cost base the company option "CostoCalculadoPor"
    // names, plus its internal taxes, less its calculation supplier's bonus; with Mostrar "CON IVA"
    // or "SIN IVA" in that VAT form. A failure is shown and gives 0.
    platform::Currency ObtenerCostoReal(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                        const QString &Mostrar);
    // What one supplier charges for the combination, less its bonus, in the current currency when
    // asked; 0 without the link. A failure is shown and gives 0.
    platform::Currency ObtenerCostoConDescuento(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                                std::int32_t IdProveedor, bool ConvertirAMonedaCorriente);
    // The sale price the combination should have: the cost of the base chosen (0 standard, 1
    // weighted average, 2 last purchase) with its taxes in cascade and the supplier bonus, into
    // curCostoReal; plus its margin and its discount or surcharge, rounded to the price decimals. A
    // failure is shown and gives 0.
    platform::Currency PrecioSugeridoVenta(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                           std::int16_t intCostoCalculadoPor,
                                           platform::Currency &curCostoReal);

    // The product's stock per branch of the current company (Sucursal -1) or in one branch, as a
    // text of lines ending in the total; shown in a message when MostrarAlert is set.
    QString MostrarStock(const QString &CODIGO, std::int32_t IdProducto, std::int16_t Sucursal,
                         bool MostrarAlert);
    // One column of the product; a name that is no column of Productos is an error (3265), so
    // the text never reaches the statement.
    QString ObtenerCampoEnProductosXIdProducto(std::int32_t IdProducto, const QString &CampoADevolver);
    // The last purchase price as text ("0" for Null); its VAT-included flag goes to
    // ObtenerIVAIncluido ("N" for Null). Without a row: empty, the flag untouched.
    QString ObtenerCostoUltimaCompra(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                     QString &ObtenerIVAIncluido);
    // The quantity of the product on the supplier's latest purchase, as text; "0" when none.
    QString ObtenerCantidadUltimaCompra(std::int32_t IdProveedor, std::int32_t IdProducto,
                                        std::int32_t IdCombinacion);
    // The quantity on sale invoices and stock exits of that month, every company and branch.
    double ObtenerSalidasPorMes(std::int16_t MES, std::int16_t ANIO, std::int32_t IdProducto,
                                std::int32_t IdCombinacion);
    bool ManejaNumerosDeSerie(std::int32_t IdProducto, std::int32_t IdCombinacion);
    platform::Currency ObtenerStockMinimo(std::int32_t IdProducto, std::int32_t IdCombinacion);
    platform::Currency ObtenerStockMaximo(std::int32_t IdProducto, std::int32_t IdCombinacion);
    platform::Currency ObtenerPuntoPedido(std::int32_t IdProducto, std::int32_t IdCombinacion);
    // "0" for no row or no bar code.
    QString ObtenerCodBarras(std::int32_t IdProducto, std::int32_t IdCombinacion);
    // The list's margin; a failure is shown and gives 0.
    platform::Currency ObtenerGanancia(std::int32_t IdProducto, std::int32_t IdCombinacion,
                                       std::int32_t IdLista);
    // The price in the list, in the current currency when asked. A code that names a product of
    // the current company replaces the caller's id (and the combination with 0) first.
    platform::Currency ObtenerPrecioVenta(std::int32_t &IdProducto, std::int32_t &IdCombinacion,
                                          std::int32_t IdLista, bool ConvertidoACorriente,
                                          const QString &CodigoProducto);
    QString ObtenerNombreRubro(std::int32_t IdProducto, std::int32_t IdCombinacion);
    QString ObtenerNombreSubRubro(std::int32_t IdProducto, std::int32_t IdCombinacion);
    QString ObtenerComodinValor(std::int32_t IdProducto, std::int32_t idComodin);
    // The number of supplier links over every combination and company.
    std::int32_t TieneProveedores(std::int32_t IdProducto);
    // The id of the company's product of that code as text; "-1" when there is none.
    QString ObtenerIdProductoXCodigo(const QString &CODIGO, std::int32_t Empresa);
    // The tax kind (G, N, E) and the rate of the combination's sales VAT; "" and 0 without it.
    QString ObtenerGNE(std::int32_t IdProducto, std::int32_t IdCombinacion);
    platform::Currency ObtenerAlicIVA(std::int32_t IdProducto, std::int32_t IdCombinacion);
    // The product's category and sub-category; 0 for none.
    std::int32_t ObtenerIdRubro(std::int32_t IdProducto);
    std::int32_t ObtenerIdSubRubro(std::int32_t IdProducto);
};
