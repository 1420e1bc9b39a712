/*
 * Covers the maintenance side of clsProductos: linking suppliers to a product combination, adding
 * combinations, setting billing limits, deleting products and listing stock. Most tests share a
 * fixture with product 7 of company 1 in two combinations, plus product 9 of company 4 to show
 * that other companies stay untouched. They call the class and then read the tables directly,
 * because a returned true or false does not show which rows changed. Deletion gets the closest
 * look: product 7 must be free of use, the checks themselves must succeed, and its rows go
 * together or not at all. The stock test loads its own rows and uses the plain fixture.
 */
#include "common/ConsultasFixture.h"

#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "products/clsProductos.h"

using namespace consultastest;
using platform::Currency;

namespace {

// Suppliers 6 and 7 of company 1, supplier 12 of company 4; product 7 with combinations 0 and 1.
class Mantenimiento : public ConsultasConFilas {
protected:
    // The price row at the end keeps product 7 in use, so tests that need it free empty
    // Precios_Venta first.
    void cargar() override {
        ejecutar(
            {"INSERT INTO Clientes (IdCliente, Empresa, Tipo) VALUES (6, 1, 'P')",
             "INSERT INTO Clientes (IdCliente, Empresa, Tipo) VALUES (7, 1, 'P')",
             "INSERT INTO Clientes (IdCliente, Empresa, Tipo) VALUES (12, 4, 'P')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (7, 1, 'HER001')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (9, 4, 'HER003')",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, ProveedorCalculo) "
             "VALUES (7, 0, 0)",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, ProveedorCalculo) "
             "VALUES (7, 1, 0)",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion) VALUES (9, 0)",
             "INSERT INTO ProductosCombinacionesDetalles (IdProducto, IdCombinacion, Descripcion) "
             "VALUES (7, 1, 'Mango rojo')",
             "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio) VALUES (1, 7, 0, 100)"});
    }
    // Null and a missing row both turn into 0 here, the same number that stands for no calculation
    // supplier.
    long calculo(int combinacion = 0) {
        return consultar(QStringLiteral("SELECT ProveedorCalculo FROM ProductosCombinacionesCabecera WHERE "
                                        "IdProducto = 7 AND IdCombinacion = %1")
                             .arg(combinacion))
            .toInt();
    }
    // Counts the links of all suppliers, products and companies, so a leftover row anywhere
    // changes the number.
    long enlaces() { return consultar("SELECT COUNT(*) FROM ProductosProveedores").toInt(); }
    // The link's columns as text, Nulls as "null".
    QStringList enlace(int proveedor) {
        // Looks at combination 0 alone. Without a link the list is empty, so a comparison with six
        // columns fails instead of matching blanks.
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT FechaUltimaCompra, CostoEstandar, Moneda, Bonificacion, "
                               "BonificacionAMostrar, MoP FROM ProductosProveedores WHERE IdCliente = %1 AND "
                               "IdProducto = 7 AND IdCombinacion = 0")
                    .arg(proveedor),
                *conexion);
        QStringList columnas;
        if (rs.EOF_()) return columnas;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.field(i).value();
            columnas << (v.isNull() ? QStringLiteral("null") : platform::CStr(v));
        }
        return columnas;
    }
    clsProductos productos;
};

TEST_P(Mantenimiento, FirstPurchaseLinksTheSupplierWithoutCostAndMakesItTheCalculationSupplier) {
    // As the voucher writer calls it.
    EXPECT_TRUE(productos.AgregarProveedor(7, 0, 6, "16/11/2026", Currency(0), 0, "", ""));
    // A cost of 0 is stored as Null, and the currency goes with it. The empty discount text
    // becomes the number 0, while the text itself stays empty.
    EXPECT_EQ(enlace(6), (QStringList{"16/11/2026", "null", "null", "0", "", ""}));
    EXPECT_EQ(calculo(), 6);
    // A negative cost behaves as none; the same supplier again leaves one row with the new values.
    EXPECT_TRUE(productos.AgregarProveedor(7, 0, 6, "17/11/2026", Currency(-5), 2, "10+5", "P"));
    // Discounts are chained, not added: "10+5" leaves 90 and then 85,5 of 100, so the discount is
    // 14,5 and not 15. The typed text is kept beside it for display. Currency 2 is dropped because
    // the cost is not positive.
    EXPECT_EQ(enlace(6), (QStringList{"17/11/2026", "null", "null", "14,5", "10+5", "P"}));
    EXPECT_EQ(enlaces(), 1);
    EXPECT_EQ(calculo(), 6);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Mantenimiento, CalculationSupplierChangesOnlyWhileTheCompanyHasAtMostOneLink) {
    // A supplier of another company first: no link of company 1 counts, so it takes over.
    EXPECT_TRUE(productos.AgregarProveedor(7, 0, 12, "01/11/2026", Currency(150), 2, "", "M"));
    // A positive cost is stored, together with its currency, unlike the zero and negative costs.
    EXPECT_EQ(enlace(12), (QStringList{"01/11/2026", "150", "2", "0", "", "M"}));
    EXPECT_EQ(calculo(), 12);
    EXPECT_TRUE(productos.AgregarProveedor(7, 0, 6, "02/11/2026", Currency(0), 0, "", ""));
    // Supplier 6 is the first link that belongs to company 1, so it replaces supplier 12, whose
    // link does not count because it is of company 4.
    EXPECT_EQ(calculo(), 6);
    EXPECT_TRUE(productos.AgregarProveedor(7, 0, 7, "03/11/2026", Currency(0), 0, "", ""));
    // With 6 and 7 both linked the company has two suppliers, so the earlier choice stands.
    // Combination 1 keeps its 0 because the calculation supplier is held per combination.
    EXPECT_EQ(calculo(), 6);
    EXPECT_EQ(calculo(1), 0);
    // Removing another supplier leaves it; removing the calculation supplier clears it, with no
    // promotion of the others.
    EXPECT_TRUE(productos.QuitarProveedor(7, 0, 7));
    EXPECT_EQ(calculo(), 6);
    EXPECT_TRUE(productos.QuitarProveedor(7, 0, 6));
    EXPECT_EQ(calculo(), 0);
    // The link left is that of supplier 12. It is not promoted, so the combination stays without a
    // calculation supplier although a link exists.
    EXPECT_EQ(enlaces(), 1);
}

TEST_P(Mantenimiento, ATextWithAQuoteIsStoredAsTyped) {
    EXPECT_TRUE(productos.AgregarProveedor(7, 0, 6, "16/11/2026", Currency(0), 0, "5'", "P"));
    // Position 4 is BonificacionAMostrar, the discount as typed.
    EXPECT_EQ(enlace(6).at(4), "5'");
    EXPECT_TRUE(productos.AgregarCombinacion(
        7, 2, "Mango 'ergonómico'", "1", "1", "779", Currency(10), Currency(11), Currency(1), Currency(20),
        Currency(2), Currency(15), Currency(3), 1, platform::CCur(QStringLiteral("12,5")), 2, Currency(6),
        Currency(12), "2"));
    EXPECT_EQ(consultar("SELECT Descripcion FROM ProductosCombinacionesCabecera WHERE IdProducto = 7 AND "
                        "IdCombinacion = 2")
                  .toString(),
              QString::fromUtf8("Mango 'ergonómico'"));
    // Both sides go through CCur, so the check does not depend on the type in which the database
    // returns the column. The literal uses a decimal comma, as the user's texts do.
    EXPECT_EQ(platform::CCur(consultar("SELECT ActCostoPrecioPorc FROM ProductosCombinacionesCabecera WHERE "
                                       "IdProducto = 7 AND IdCombinacion = 2")),
              platform::CCur(QStringLiteral("12,5")));
    EXPECT_EQ(consultar("SELECT CantBultoCompraMin FROM ProductosCombinacionesCabecera WHERE IdProducto = 7 "
                        "AND IdCombinacion = 2")
                  .toString(),
              "2");
    // The same key again fails in the statement layer, which shows it.
    EXPECT_FALSE(
        productos.AgregarCombinacion(7, 2, "", "", "", "", {}, {}, {}, {}, {}, {}, {}, 0, {}, 0, {}, {}, ""));
    // One box for the duplicate key also shows that the earlier calls, quotes included, raised
    // none.
    EXPECT_EQ(dialogos.shown().size(), 1u);
}

TEST_P(Mantenimiento, BillingLimitsReachOnlyTheCurrentCompanysProducts) {
    // The limits belong to the combination rows, so product 7 is changed twice, once for each
    // combination, which gives the 2 counted below. Product 9 must keep its Null.
    EXPECT_TRUE(productos.AplicarLimitesFacturacionATodosLosProductos(Currency(50),
                                                                      platform::CCur(QString("999,99"))));
    EXPECT_EQ(
        consultar("SELECT COUNT(*) FROM ProductosCombinacionesCabecera WHERE CantLimiteFacturacion = 50 "
                  "AND PrecioLimiteFacturacion = 999.99")
            .toInt(),
        2);
    EXPECT_TRUE(
        consultar("SELECT CantLimiteFacturacion FROM ProductosCombinacionesCabecera WHERE IdProducto = 9")
            .isNull());
    // No product belongs to company 2, and an update that reaches no row still counts as success.
    sesion.EmpresaActual = 2;
    EXPECT_TRUE(productos.AplicarLimitesFacturacionATodosLosProductos(Currency(1), Currency(1)));
}

TEST_P(Mantenimiento, AProductStillInUseIsNotDeleted) {
    // Each case pairs one row that uses product 7 with the message it must cause. The price case
    // uses combination 1 and the others combination 0, so use of either combination blocks the
    // whole product.
    const std::pair<const char *, const char *> usos[] = {
        {"INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion) VALUES (1, 7, 0)",
         "El producto no se puede eliminar porque figura en comprobantes."},
        {"INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, IdCombinacion) VALUES (1, 7, 0)",
         "El producto no se puede eliminar porque figura en comprobantes."},
        {"INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio) VALUES (1, 7, 1, 100)",
         "El producto no se puede eliminar porque tiene precios de venta."},
        {"INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion) VALUES (6, 7, 0)",
         "El producto no se puede eliminar porque tiene proveedores asociados."},
        {"INSERT INTO DespachosDetalle (IdDespachoDetalle, IdProducto, IdCombinacion) VALUES (1, 7, 0)",
         "El producto no se puede eliminar porque figura en despachos de aduana."},
        {"INSERT INTO ProductosNroSerie (IdProducto, IdCombinacion, NroSerie) VALUES (7, 0, 'S1')",
         "El producto no se puede eliminar porque tiene números de serie."},
    };
    // Without this the fixture's price row would stay beside the first cases, and a refusal could
    // come from it instead of the row under test.
    ejecutar("DELETE FROM Precios_Venta");
    for (const auto &[uso, mensaje] : usos) {
        ejecutar(QString::fromUtf8(uso));
        dialogos.clear();
        EXPECT_FALSE(productos.EliminarProdcuto(7)) << uso;
        EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(mensaje)});
        // The combinations and the description must survive a refusal, so the checks have to come
        // before any delete takes effect.
        EXPECT_EQ(
            consultar("SELECT COUNT(*) FROM ProductosCombinacionesCabecera WHERE IdProducto = 7").toInt(), 2);
        EXPECT_EQ(consultar("SELECT COUNT(*) FROM ProductosCombinacionesDetalles").toInt(), 1);
        // Empties the six tables so that the next case meets its own row alone and its message can
        // be tied to one table.
        for (const char *tabla : {"Facturas_Articulos", "Presupuestos_Articulos", "Precios_Venta",
                                  "ProductosProveedores", "DespachosDetalle", "ProductosNroSerie"})
            ejecutar(QStringLiteral("DELETE FROM ") + QLatin1String(tabla));
    }
}

TEST_P(Mantenimiento, AFreeProductIsDeletedWhole) {
    ejecutar("DELETE FROM Precios_Venta");
    // Another product's prices do not count.
    ejecutar("INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio) VALUES (1, 9, 0, 100)");
    EXPECT_TRUE(productos.EliminarProdcuto(7));
    // The header, detail and product tables are all checked, since a row left in any of them would
    // be an orphan. The one product remaining is 9.
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Productos WHERE IdProducto = 7").toInt(), 0);
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM ProductosCombinacionesCabecera WHERE IdProducto = 7").toInt(),
              0);
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM ProductosCombinacionesDetalles").toInt(), 0);
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Productos").toInt(), 1);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Mantenimiento, ACountThatCannotBeReadKeepsTheProductAndSaysWhy) {
    ejecutar("DELETE FROM Precios_Venta");
    // The last count, then the first, made to fail: the product is free, but nothing says so.
    for (const char *tabla : {"ProductosNroSerie", "Facturas_Articulos"}) {
        SCOPED_TRACE(tabla);
        // The drops add up: on the second pass both tables are gone. Dropping the last one first
        // lets the earlier counts succeed, so the failure is met at the end of the checks. One box
        // is still expected when two tables are missing.
        ejecutar(QStringLiteral("DROP TABLE ") + QLatin1String(tabla));
        dialogos.clear();
        EXPECT_FALSE(productos.EliminarProdcuto(7));
        // An unreadable count must not be taken as zero, or a product still in use could be
        // deleted. Every row of product 7 is therefore expected to remain.
        EXPECT_EQ(consultar("SELECT COUNT(*) FROM Productos WHERE IdProducto = 7").toInt(), 1);
        EXPECT_EQ(
            consultar("SELECT COUNT(*) FROM ProductosCombinacionesCabecera WHERE IdProducto = 7").toInt(), 2);
        EXPECT_EQ(consultar("SELECT COUNT(*) FROM ProductosCombinacionesDetalles").toInt(), 1);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_TRUE(dialogos.shown()[0].text.startsWith(
            "El producto no se eliminó: no se pudo comprobar si está en uso ("))
            << dialogos.shown()[0].text.toStdString();
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
    }
}

TEST_P(Mantenimiento, AFailedDeleteUndoesTheOthers) {
    ejecutar("DELETE FROM Precios_Venta");
    // A trigger stands in for a delete the database refuses halfway.
    if (GetParam() == Base::MySql)
        ejecutar(
            "CREATE TRIGGER no_borrar BEFORE DELETE ON Productos FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
            "MESSAGE_TEXT = 'bloqueado'");
    else
        ejecutar(
            "CREATE TRIGGER no_borrar BEFORE DELETE ON Productos BEGIN SELECT RAISE(ABORT, 'bloqueado'); "
            "END");
    dialogos.clear();
    EXPECT_FALSE(productos.EliminarProdcuto(7));
    // Two headers and one detail are the loaded counts, so whatever had been deleted before the
    // refusal has come back.
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM ProductosCombinacionesCabecera WHERE IdProducto = 7").toInt(),
              2);
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM ProductosCombinacionesDetalles").toInt(), 1);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.texts()[0].startsWith("El producto no se eliminó: "))
        << dialogos.texts()[0].toStdString();
    EXPECT_TRUE(dialogos.texts()[0].contains("bloqueado")) << "the database's own words";
}

// Cantidad adds for Tipo 0 and subtracts for Tipo 1, so branch 2 holds 1200 - 0,5 = 1199,5. Branch
// 3 holds 4 and has a Null name, which must print as nothing rather than break the line.
TEST_F(ConsultasTest, StockTextListsEveryBranchOfTheCompanyAndItsTotal) {
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    ejecutar({"INSERT INTO Empresas (CodEmpresa, Nombre, Referencia) VALUES (1, 'Casa', 0)",
              "INSERT INTO Empresas (CodEmpresa, Nombre, Referencia) VALUES (2, 'Centro', 1)",
              "INSERT INTO Empresas (CodEmpresa, Nombre, Referencia) VALUES (3, NULL, 1)",
              "INSERT INTO Productos (IdProducto, Empresa, Numero, BajaStock) VALUES (7, 1, 'HER001', 'S')",
              "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal) VALUES (1, 0, 1, 2)",
              "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal) VALUES (2, 1, 1, 2)",
              "INSERT INTO Facturas (NroInterno, Tipo, Empresa, Sucursal) VALUES (3, 0, 1, 3)",
              "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (1, "
              "7, 0, 1200)",
              "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (2, "
              "7, 0, 0.5)",
              "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (3, "
              "7, 0, 4)"});
    clsProductos productos;
    const QString crlf = QStringLiteral("\r\n");
    // -1 asks for all the branches. Their quantities print plainly, while the total is formatted
    // with a thousands point and two decimals: 1199,5 + 4 becomes 1.203,50. With false the text is
    // returned and no box appears.
    EXPECT_EQ(productos.MostrarStock("HER001", 7, -1, false),
              "Codigo Producto: HER001" + crlf + crlf + "Stock Centro: 1199,5" + crlf + "Stock : 4" + crlf +
                  crlf + "TOTAL: 1.203,50");
    EXPECT_TRUE(dialogos.shown().empty());
    // Naming branch 3 limits both the lines and the total to it, and true also shows the box.
    EXPECT_EQ(productos.MostrarStock("HER001", 7, 3, true),
              "Codigo Producto: HER001" + crlf + crlf + "Stock : 4" + crlf + crlf + "TOTAL: 4,00");
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, 64);
    // Company 5 has no branches, so no stock line is printed and the total is 0,00. The heading
    // repeats the code passed in: "X" appears although product 7 is stored as HER001.
    sesion.EmpresaActual = 5;
    EXPECT_EQ(productos.MostrarStock("X", 7, -1, false),
              "Codigo Producto: X" + crlf + crlf + crlf + "TOTAL: 0,00");
}

// Runs the Mantenimiento tests once per database. The stock test is a TEST_F on another fixture,
// so this line does not repeat it.
INSTANTIATE_TEST_SUITE_P(Bases, Mantenimiento, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
