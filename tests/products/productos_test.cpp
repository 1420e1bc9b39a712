/*
 * Checks the look-ups on products, from the id of a code to VAT, stock limits, prices and
 * purchases, once on SQLite and once on MySQL. The tests share the rows that cargar() writes, and
 * the voucher test adds its own. Each expected value can be traced to those rows. Much of it fixes
 * what comes back for a row that does not exist as against a column that is Null, because the
 * answer differs from method to method.
 */
#include "common/ConsultasFixture.h"

#include "platform/db/ErrorCodes.h"
#include "platform/runtime/Conversions.h"
#include "products/clsProductos.h"

using namespace consultastest;
using platform::Currency;

namespace {

// Two products of company 1 with their combinations and VAT codes, one product of company 2 under
// the same code, categories, a supplier link and prices.
class Productos : public ConsultasConFilas {
protected:
    // Product 8 is the sparse one: no categories, a VAT code '99' that Impuestos lacks, and the
    // other columns of its combination left unset. Product 20 shares the code HER001 with product
    // 7 but belongs to company 2. One of the three supplier links of product 7 is for combination
    // 1.
    void cargar() override {
        ejecutar(
            {"INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G')",
             "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('3', 0, 'E')",
             "INSERT INTO Rubros (IdRubro, Nombre) VALUES (4, 'Herramientas')",
             "INSERT INTO Rubros (IdRubro, Nombre) VALUES (9, 'Martillos')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, Rubro, SubRubro) VALUES "
             "(7, 1, 'HER001', 'Martillo <25 mm>', 4, 9)",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, Rubro, SubRubro) VALUES "
             "(8, 1, 'O''BRIEN', 'Pinza', NULL, NULL)",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre) VALUES (20, 2, 'HER001', 'Otro')",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas, CodBarras, "
             "StockMin, StockMax, PuntoPedido, UseNroSerie, PrecioUltimaCompra, "
             "PrecioUltimaCompraIvaIncluido) VALUES (7, 0, '1', '779123', 5, 50, 10, 'S', 1234.5, 'S')",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
             "(8, 0, '99')",
             "INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion) VALUES (1, 7, 0)",
             "INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion) VALUES (2, 7, 0)",
             "INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion) VALUES (3, 7, 1)",
             "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio, Moneda, Ganancia) "
             "VALUES (1, 7, 0, 100, 1, 30)",
             "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio, Moneda) VALUES "
             "(2, 7, 0, 10, 2)",
             "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio, Moneda) VALUES "
             "(1, 8, 3, 55, 1)",
             "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES "
             "(2, DateValue('01/11/2026'), 1045.5)"});
        sesion.MonedaCorrienteActual = 1;
        // Fixed after the quote of 1 November, so results do not depend on the day the test runs.
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
    }
    clsProductos productos;
};

TEST_P(Productos, ProductIsFoundByCodeWithinItsCompany) {
    // Ids come as text, with "-1" for no match. The same code gives 7 or 20 depending on the
    // company, and the quote in O'BRIEN must reach the database as part of the value.
    const std::tuple<const char *, int, const char *> casos[] = {{"HER001", 1, "7"},
                                                                 {"HER001", 2, "20"},
                                                                 {"O'BRIEN", 1, "8"},
                                                                 {"NOEXISTE", 1, "-1"},
                                                                 {"HER001", 3, "-1"}};
    for (const auto &[codigo, empresa, id] : casos)
        EXPECT_EQ(productos.ObtenerIdProductoXCodigo(QString::fromUtf8(codigo), empresa), id)
            << codigo << empresa;
}

TEST_P(Productos, LookUpsByIdGiveTheirDefaultsForMissingRowsAndNulls) {
    // Angle brackets in a text come back as underscores.
    EXPECT_EQ(productos.ObtenerCampoEnProductosXIdProducto(7, "Nombre"), "Martillo _25 mm_");
    // The column name is matched whatever its case.
    EXPECT_EQ(productos.ObtenerCampoEnProductosXIdProducto(7, "rubro"), "4");
    // A Null column and a product that does not exist both read as an empty text.
    EXPECT_EQ(productos.ObtenerCampoEnProductosXIdProducto(8, "Rubro"), "");
    EXPECT_EQ(productos.ObtenerCampoEnProductosXIdProducto(-1, "Nombre"), "");
    // VAT takes two steps: the combination row gives code '1' in IVAVentas, and the Impuestos row
    // with that Numero gives G and 21.
    EXPECT_EQ(productos.ObtenerGNE(7, 0), "G");
    EXPECT_EQ(productos.ObtenerAlicIVA(7, 0), Currency(21));
    // A code without its Impuestos row, and a product that does not exist.
    EXPECT_EQ(productos.ObtenerGNE(8, 0), "");
    EXPECT_EQ(productos.ObtenerAlicIVA(8, 0), Currency(0));
    EXPECT_EQ(productos.ObtenerGNE(-1, 0), "");
    EXPECT_EQ(productos.ObtenerCodBarras(7, 0), "779123");
    // A Null bar code and a combination without a row both give "0", not an empty text.
    EXPECT_EQ(productos.ObtenerCodBarras(8, 0), "0");
    EXPECT_EQ(productos.ObtenerCodBarras(7, 5), "0");
    EXPECT_EQ(productos.ObtenerNombreRubro(7, 0), "Herramientas");
    EXPECT_EQ(productos.ObtenerNombreSubRubro(7, 0), "Martillos");
    EXPECT_EQ(productos.ObtenerNombreRubro(8, 0), "");
    EXPECT_EQ(productos.ObtenerIdRubro(7), 4);
    EXPECT_EQ(productos.ObtenerIdSubRubro(7), 9);
    EXPECT_EQ(productos.ObtenerIdRubro(8), 0);
    EXPECT_EQ(productos.ObtenerIdRubro(99), 0);
    // Links are counted over all combinations: two for 0 and one for 1.
    EXPECT_EQ(productos.TieneProveedores(7), 3);
    EXPECT_EQ(productos.TieneProveedores(8), 0);
    EXPECT_TRUE(productos.ManejaNumerosDeSerie(7, 0));
    EXPECT_FALSE(productos.ManejaNumerosDeSerie(8, 0));
    EXPECT_EQ(productos.ObtenerStockMinimo(7, 0), Currency(5));
    EXPECT_EQ(productos.ObtenerStockMaximo(7, 0), Currency(50));
    EXPECT_EQ(productos.ObtenerPuntoPedido(7, 0), Currency(10));
    EXPECT_EQ(productos.ObtenerStockMinimo(8, 0), Currency(0));
    EXPECT_EQ(productos.ObtenerGanancia(7, 0, 1), Currency(30));
    // List 2 has a price row but no margin in it, which reads as 0.
    EXPECT_EQ(productos.ObtenerGanancia(7, 0, 2), Currency(0));
    // The marker shows whether the call writes its output argument. A row without a cost gives "0"
    // and sets the flag to N; no row at all gives an empty text and leaves the flag alone, so a
    // caller must give it a value beforehand.
    QString ivaIncluido = "sin tocar";
    EXPECT_EQ(productos.ObtenerCostoUltimaCompra(7, 0, ivaIncluido), "1234,5");
    EXPECT_EQ(ivaIncluido, "S");
    EXPECT_EQ(productos.ObtenerCostoUltimaCompra(8, 0, ivaIncluido), "0");
    EXPECT_EQ(ivaIncluido, "N");
    ivaIncluido = "sin tocar";
    EXPECT_EQ(productos.ObtenerCostoUltimaCompra(9, 0, ivaIncluido), "");
    EXPECT_EQ(ivaIncluido, "sin tocar");
}

TEST_P(Productos, AColumnNameThatIsNoColumnOfProductosNeverReachesTheStatement) {
    // Three names that are no column: an unknown one, one that would add a second statement if
    // pasted into the SQL, and a constant that the database itself would accept in a SELECT. Each
    // must raise ItemNotFound instead.
    for (const char *campo : {"NoExiste", "Nombre FROM Productos; DELETE FROM Productos --", "1"}) {
        try {
            productos.ObtenerCampoEnProductosXIdProducto(7, campo);
            ADD_FAILURE() << campo;
        } catch (const platform::VbError &e) {
            EXPECT_EQ(e.number(), platform::db::ErrorCode::ItemNotFound) << campo;
        }
    }
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Productos").toInt(), 3);
}

TEST_P(Productos, SalePriceFollowsTheCodeAndConvertsToTheCurrentCurrency) {
    // Both are passed by reference: a known code overwrites them, an unknown one leaves them as
    // they were. After HER001 they hold 7 and 0, and the later calls with an empty code work on
    // that pair.
    std::int32_t id = 8;
    std::int32_t combinacion = 3;
    EXPECT_EQ(productos.ObtenerPrecioVenta(id, combinacion, 1, false, "NOEXISTE"), Currency(55));
    EXPECT_EQ(id, 8);
    EXPECT_EQ(combinacion, 3);
    EXPECT_EQ(productos.ObtenerPrecioVenta(id, combinacion, 1, true, "HER001"), Currency(100));
    EXPECT_EQ(id, 7);
    EXPECT_EQ(combinacion, 0);
    EXPECT_EQ(productos.ObtenerPrecioVenta(id, combinacion, 2, false, ""), Currency(10));
    // List 2 keeps its price in currency 2: 10 x 1045.5 = 10455. With false the 10 comes back
    // unconverted.
    EXPECT_EQ(productos.ObtenerPrecioVenta(id, combinacion, 2, true, ""), Currency(10455));
    EXPECT_EQ(productos.ObtenerPrecioVenta(id, combinacion, 9, true, ""), Currency(0));
}

// Voucher 2 is the latest purchase from 6 and has two lines, 2 + 0.5 = 2.5; voucher 3 is later,
// but Tipo 1 is an exit. The exits of November are vouchers 3 and 4, 4 + 1.25 = 5.25: Tipo 0 and
// 16 do not count, and voucher 5 falls on 1 December.
TEST_P(Productos, LastPurchaseQuantityAndMonthlyExitsComeFromTheVouchers) {
    ejecutar(
        {"INSERT INTO Facturas (NroInterno, Tipo, Fecha, IdCliente) VALUES (1, 0, DateValue('02/11/2026'), "
         "6)",
         "INSERT INTO Facturas (NroInterno, Tipo, Fecha, IdCliente) VALUES (2, 16, DateValue('10/11/2026'), "
         "6)",
         "INSERT INTO Facturas (NroInterno, Tipo, Fecha, IdCliente) VALUES (3, 1, DateValue('11/11/2026'), "
         "6)",
         "INSERT INTO Facturas (NroInterno, Tipo, Fecha, IdCliente) VALUES (4, 5, DateValue('30/11/2026'), "
         "1)",
         "INSERT INTO Facturas (NroInterno, Tipo, Fecha, IdCliente) VALUES (5, 1, DateValue('01/12/2026'), "
         "1)",
         "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (1, 7, 0, "
         "9)",
         "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (2, 7, 0, "
         "2)",
         "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (2, 7, 0, "
         "0.5)",
         "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (3, 7, 0, "
         "4)",
         "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (4, 7, 0, "
         "1.25)",
         "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (5, 7, 0, "
         "7)"});
    EXPECT_EQ(productos.ObtenerCantidadUltimaCompra(6, 7, 0), "2,5");
    // Client 1 has just vouchers of Tipo 5 and 1, which are no purchases.
    EXPECT_EQ(productos.ObtenerCantidadUltimaCompra(1, 7, 0), "0");
    EXPECT_EQ(productos.ObtenerCantidadUltimaCompra(6, 8, 0), "0");
    EXPECT_DOUBLE_EQ(productos.ObtenerSalidasPorMes(11, 2026, 7, 0), 5.25);
    EXPECT_DOUBLE_EQ(productos.ObtenerSalidasPorMes(10, 2026, 7, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, Productos, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
