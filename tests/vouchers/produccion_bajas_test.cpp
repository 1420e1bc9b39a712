/*
 * Removes a kit sale by deletion or annulment and compares stock, cash and current account before
 * and after, on both databases of the suite. SetUp writes the sale, its consumption voucher and
 * the link between them straight into the tables, so clsProduccion is exercised on the way back
 * and not while creating them. A refused removal is checked through table photos, and a voucher in
 * a document chain through the link columns of its neighbours. The last test leaves removal aside
 * and checks how prices and costs of the components are added up.
 */
#include "ComprobantesFixture.h"
#include "EstadoBase.h"

#include "platform/db/HeldWork.h"
#include "platform/runtime/Conversions.h"
#include "vouchers/clsProduccion.h"

using namespace vouchertest;
using platform::CCur;
using platform::Currency;

namespace {

// Kit 1 (components 2 × 2 and 3 × 0,5) sold 4 times on invoice 50 (on credit, 100 in cash); its
// consumption voucher 51 took 8 of product 2 and 2 of product 3 out.
class ProduccionBajas : public ComprobantesTest {
protected:
    // A skip raised in the base SetUp ends only that function, so it has to be asked for here;
    // otherwise the inserts below would still run in a skipped test.
    void SetUp() override {
        ComprobantesTest::SetUp();
        if (IsSkipped()) return;
        producto(1, "N");
        producto(2, "S");
        producto(3, "S");
        // The link row (50, 51) ties the sale to its consumption voucher. The quantities agree
        // with the recipe: 4 kits × 2 = 8 of product 2 and 4 × 0,5 = 2 of product 3, so giving
        // voucher 51 back must restore exactly those.
        ejecutar(
            {"UPDATE Productos SET Armado = 'S', ArmadoTipo = '2' WHERE IdProducto = 1",
             "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad) VALUES (1, 2, 2)",
             "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad) VALUES (1, 3, 0.5)",
             "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente) "
             "VALUES (50, 1, 1, 1, 'A', 1, 123, 5)",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (50, "
             "1, "
             "0, 4)",
             "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Obs) VALUES "
             "(51, 1, 1, 5, 'X', 0, 1, 'Baja Insumos  Salida/Venta Prod.Armado/KIT Prod: P1. Comp: F/V A "
             "0001 00000123')",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (51, "
             "2, "
             "0, 8)",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (51, "
             "3, "
             "0, 2)",
             "INSERT INTO FacturasProductosArmadosEntradaSalida (ComprobanteID, SalidaID) VALUES (50, 51)",
             "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Empresa, Sucursal, IdFactura, IdFactura2, "
             "IdCobroPago, IdCobroPago2, Debe, Haber, Anulado) VALUES (1, 5, 'DC', 1, 1, 50, 0, 0, 0, 484, "
             "0, "
             "'N')",
             "INSERT INTO Caja (CodCaja, Empresa, Sucursal, IdFactura, IdCobroPago, Ingresos, Egresos) "
             "VALUES "
             "(1, 1, 1, 50, 0, 100, 0)"});
    }
    // Product 1 is left out, so these balances say nothing about the stock of the kit itself.
    Saldos saldos() { return medirSaldos(*conexion, {2, 3}); }
    long long contar(const char *sql) { return consultar(QString::fromLatin1(sql)).toLongLong(); }
    // Deleting or annulling the sale gives the components back and drops its cash and debt.
    void quitarVenta(bool anular) {
        // The failed assertion below leaves just this helper, and the calling test goes on to its
        // own counts. That is also why the helper returns void, as the ASSERT macros need.
        const Saldos antes = saldos();
        ASSERT_TRUE(anular ? produccion.AnularComprobante(50, false, false)
                           : produccion.EliminarComprobante(50, 1, false, false));
        // Starts from a copy of the balances before and changes four figures, so the comparison of
        // the whole also fails when something else moved. Cash loses the 100 received and the
        // account the 484 owed.
        Saldos esperados = antes;
        esperados.stock[2] += Currency(8);
        esperados.stock[3] += Currency(2);
        esperados.caja -= Currency(100);
        esperados.ctaCte -= Currency(484);
        EXPECT_EQ(saldos(), esperados);
    }

    clsProduccion produccion;
};

TEST_P(ProduccionBajas, DeletingTheSaleDeletesItsConsumptionVoucher) {
    // SetUp leaves two vouchers, 50 and 51, so a count of zero means that the consumption voucher
    // went along with the sale, its lines and the link row included.
    quitarVenta(false);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas_Articulos"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FacturasProductosArmadosEntradaSalida"), 0);
}

TEST_P(ProduccionBajas, AnnullingTheSaleAnnulsItsConsumptionVoucher) {
    quitarVenta(true);
    // Both vouchers stay in the table marked as annulled, and the link row between them stays too,
    // unlike after a deletion.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM Facturas WHERE Anulada = 'S'"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM FacturasProductosArmadosEntradaSalida"), 1);
}

TEST_P(ProduccionBajas, AVoucherThatCannotGoKeepsItsConsumptionVouchers) {
    // A receipt linked to the sale refuses the deletion; a delivery note cannot be annulled as an
    // invoice: in both, nothing changes.
    ejecutar(
        {"INSERT INTO CobrosPagos (IdCobroPago, Empresa, Sucursal, Tipo, Letra, Boca, Recibo, IdCliente) "
         "VALUES (70, 1, 1, 8, 'X', 2, 12, 5)",
         "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Empresa, Sucursal, IdFactura, IdFactura2, "
         "IdCobroPago, IdCobroPago2, Debe, Haber, Anulado) VALUES (2, 5, 'CO', 1, 1, 50, 0, 70, 0, 0, 84, "
         "'N')"});
    // Taken after the receipt is in place, so the receipt's own account row is part of the photo.
    const QString antes = fotoDe(*conexion, {"Facturas", "Facturas_Articulos",
                                             "FacturasProductosArmadosEntradaSalida", "CtaCte", "Caja"});
    // The refusal is told once the unit of the voucher and its consumption vouchers has ended.
    bool conTrabajo = false;
    // The flag stays true once a dialog has appeared while work was held. The handler writes to a
    // local variable, so it is taken off again right after the call.
    dialogos.onShown([&](const auto &) { conTrabajo = conTrabajo || platform::db::HeldWork::any(); });
    EXPECT_FALSE(produccion.EliminarComprobante(50, 1, false, false));
    dialogos.onShown({});
    // Stops the test when there is no dialog, since the next check reads the first text by index.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    // The text names the receipt by letter, Boca and Recibo, padded to four and eight digits: X, 2
    // and 12 give X 0002-00000012.
    EXPECT_TRUE(
        dialogos.texts()[0].startsWith("No se puede eliminar este comprobante porque está relacionado "
                                       "con el\r\nCOBRO X 0002-00000012"))
        << dialogos.texts()[0].toStdString();
    EXPECT_FALSE(conTrabajo);
    // The same voucher now serves as a delivery note. The change itself alters Facturas, so the
    // photo the annulment is compared with has to be taken after it.
    ejecutar("UPDATE Facturas SET Tipo = 11 WHERE NroInterno = 50");
    const QString comoRemito = fotoDe(*conexion, {"Facturas", "Facturas_Articulos",
                                                  "FacturasProductosArmadosEntradaSalida", "CtaCte", "Caja"});
    EXPECT_FALSE(produccion.AnularComprobante(50, false, false));
    EXPECT_EQ(fotoDe(*conexion, {"Facturas", "Facturas_Articulos", "FacturasProductosArmadosEntradaSalida",
                                 "CtaCte", "Caja"}),
              comoRemito);
    EXPECT_NE(antes, comoRemito);
}

TEST_P(ProduccionBajas, AnnullingADeliveryNoteOrQuotationCutsItOutOfTheChain) {
    // Takes away the vouchers and products of SetUp before the chain is built, so that the numbers
    // asked for below belong to the chain.
    ejecutar({"DELETE FROM Facturas", "DELETE FROM Productos"});
    cadenaPedidoRemitoFactura();
    // Delivery note 10: made from order 1, invoiced by 12.
    ASSERT_TRUE(produccion.AnularComprobante(10, false, true));
    // The note stays as an annulled row with both its own links emptied. Its two neighbours lose
    // the link that pointed at it: Anterior of invoice 12 and Siguiente of order 1.
    EXPECT_EQ(consultar("SELECT Anulada FROM Facturas WHERE NroInterno = 10").toString(), "S");
    EXPECT_EQ(consultar("SELECT Siguiente FROM Facturas WHERE NroInterno = 10").toString(), "");
    EXPECT_EQ(consultar("SELECT Anterior FROM Facturas WHERE NroInterno = 10").toString(), "");
    EXPECT_EQ(consultar("SELECT Anterior FROM Facturas WHERE NroInterno = 12").toString(), "");
    EXPECT_EQ(consultar("SELECT Siguiente FROM Presupuestos WHERE NroInterno = 1").toString(), "");
    // The others keep their links.
    EXPECT_EQ(consultar("SELECT Anterior FROM Facturas WHERE NroInterno = 11").toString(), "P1");
    // A link is a letter followed by the internal number, as in P1 for order 1 of Presupuestos and
    // V12 for voucher 12 of Facturas. Voucher 13 points at 12 and not at 10, so it must not be
    // touched.
    EXPECT_EQ(consultar("SELECT Anterior FROM Facturas WHERE NroInterno = 13").toString(), "V12");

    // A quotation made from nothing and processed into nothing clears only itself.
    comprobante("Presupuestos", 30, 10, "X", 1, 5, "", "");
    // In the calls of these tests the second argument is true for a number of Presupuestos and
    // false for one of Facturas. The photo shows that annulling 30 in the first table leaves the
    // second as it was.
    const QString antes = fotoDe(*conexion, {"Facturas"});
    ASSERT_TRUE(produccion.AnularComprobante(30, true, false));
    EXPECT_EQ(consultar("SELECT Anulada FROM Presupuestos WHERE NroInterno = 30").toString(), "S");
    EXPECT_EQ(fotoDe(*conexion, {"Facturas"}), antes);
}

TEST_P(ProduccionBajas, PricesAndCostsOfTheComponents) {
    // The rows that must not count carry large figures: 500 on list 2, and a price of 900 and a
    // cost of 1000 for component 4, whose quantity is 0. Taking one of them in by mistake would
    // shift the results visibly.
    ejecutar(
        {"INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad) VALUES (1, 4, 0)",
         "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio) VALUES (1, 2, 0, 10)",
         "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio) VALUES (1, 2, 1, 20)",
         "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio) VALUES (1, 3, 0, 5)",
         "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio) VALUES (2, 3, 0, 500)",
         "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio) VALUES (1, 4, 0, 900)",
         "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, PrecioCostoEstandar, "
         "PrecioUltimaCompra, CostoCalculado, CostoPPP, PPPHistorico) VALUES (2, 0, 1, 2, 3, 4, 5)",
         "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, PrecioCostoEstandar, "
         "PrecioUltimaCompra, CostoCalculado, CostoPPP, PPPHistorico) VALUES (3, 0, 10, 20, 30, 40, 50)",
         "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, PrecioCostoEstandar) VALUES "
         "(4, 0, 1000)"});
    Currency suma;
    // Component 4 has no quantity: not counted. (10 + 20 + 5) / 2 components.
    EXPECT_EQ(produccion.PreciosComponentes(1, 0, 1, suma), CCur("17,5"));
    // The output argument gets the sum of the quantities, 2 + 0,5. Component 2 enters it once,
    // although its two combinations give two prices.
    EXPECT_EQ(suma, CCur("2,5"));
    // Product 2 has no components. The variable still holds 2,5 from the call before, so reading
    // zero shows that the method overwrites it.
    EXPECT_EQ(produccion.PreciosComponentes(2, 0, 1, suma), Currency());
    EXPECT_EQ(suma, Currency());

    // Cost types 1 to 5 follow the order of the cost columns inserted above. Type 1 gives 2 × 1 +
    // 0,5 × 10 = 7 and type 5 gives 2 × 5 + 0,5 × 50 = 35; 0 and 6 lie outside the range and give
    // zero.
    const struct {
        int tipoCosto;
        const char *total;  // 2 × cost of 2 + 0,5 × cost of 3 + 0 × cost of 4
    } costos[] = {{1, "7"}, {2, "14"}, {3, "21"}, {4, "28"}, {5, "35"}, {0, "0"}, {6, "0"}};
    for (const auto &c : costos)
        EXPECT_EQ(produccion.CostosComponentes(1, 0, c.tipoCosto), CCur(c.total)) << c.tipoCosto;

    ejecutar(
        "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad) VALUES (1, 5, NULL)");
    // A missing quantity is an error here, while a quantity of 0 simply adds nothing.
    EXPECT_THROW(produccion.CostosComponentes(1, 0, 1), platform::VbError);
}

INSTANTIATE_TEST_SUITE_P(Bases, ProduccionBajas, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
