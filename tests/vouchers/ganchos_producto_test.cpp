/*
 * Checks what saving a voucher line does to its product: last purchase and sale price, the user's
 * stamp, the last supplier and the link with it, and the components an assembled product uses up.
 * The first fixture hands a line straight to GanchosProducto::Aplicar; the second saves whole
 * vouchers and expects the writer to reach the same results. Both put product 1 in a known state,
 * run the hook and compare its columns as one string joined by "|". Both turn on module 48,
 * without which no components are taken out.
 */
#include "ComprobantesFixture.h"
#include "EstadoBase.h"
#include "GrabacionFixture.h"

#include "platform/runtime/Conversions.h"
#include "session/EstadoSesion.h"
#include "vouchers/GanchosProducto.h"

using namespace vouchertest;
using platform::CCur;
using platform::Currency;

namespace {

// First column of the first row as regional text, so a price reads "1234,5" and a date
// "10/03/2024". A query without rows and a Null value both give "NULL", and a test cannot tell one
// from the other. EOF_ is asked first because field(0) needs a row.
QString valorDe(platform::db::Connection &c, const QString &sql) {
    platform::db::Recordset rs;
    rs.open(sql, c);
    return rs.EOF_() || rs.field(0).value().isNull() ? QStringLiteral("NULL")
                                                     : platform::CStr(rs.field(0).value());
}

// Needed before each case of a table, because the cases share one database and an expected NULL
// would otherwise meet the value of the case before. The statements have no WHERE, so they reset
// all the products and remove all the supplier links. FechaMOD keeps its value.
void limpiarProductoUno(platform::db::Connection &c) {
    for (const char *sql :
         {"UPDATE ProductosCombinacionesCabecera SET PrecioUltimaCompra = NULL, PrecioUltimaVenta = NULL",
          "UPDATE Productos SET UserMOD = NULL, UltimoProveedor = NULL, FechaUltimaCompra = NULL",
          "DELETE FROM ProductosProveedores"})
        c.execute(QString::fromLatin1(sql));
}

// What the hooks keep of product 1 (combination 0): last purchase and sale prices, UserMOD,
// UltimoProveedor and its links with the supplier, joined by "|" (Null as NULL).
QString productoUno(platform::db::Connection &c, int proveedor) {
    // The order here is the order in which the tests join their expected values: a new sale
    // invoice gives "NULL|1234,5|7|NULL|0".
    QStringList valores;
    for (const char *sql : {"SELECT PrecioUltimaCompra FROM ProductosCombinacionesCabecera WHERE IdProducto "
                            "= 1 AND IdCombinacion = 0",
                            "SELECT PrecioUltimaVenta FROM ProductosCombinacionesCabecera WHERE IdProducto = "
                            "1 AND IdCombinacion = 0",
                            "SELECT UserMOD FROM Productos WHERE IdProducto = 1",
                            "SELECT UltimoProveedor FROM Productos WHERE IdProducto = 1"})
        valores << valorDe(c, QString::fromLatin1(sql));
    // A count rather than a yes or no, so a supplier linked twice would show as 2.
    valores << valorDe(c, QStringLiteral("SELECT COUNT(*) FROM ProductosProveedores WHERE IdProducto = 1 AND "
                                         "IdCliente = %1")
                              .arg(proveedor));
    return valores.join(QLatin1Char('|'));
}

// What another save may have left in product 1 after a sale stamped and priced it: the next sale
// must write what differs, and leaves a row that holds its values as it is.
const struct {
    const char *caso;
    const char *sql;  // empty: nothing changed
} kCambiosEnElProducto[] = {
    {"the same price and stamp", ""},
    {"another price", "UPDATE ProductosCombinacionesCabecera SET PrecioUltimaVenta = 1000"},
    {"no price", "UPDATE ProductosCombinacionesCabecera SET PrecioUltimaVenta = NULL"},
    {"stamped by another user", "UPDATE Productos SET UserMOD = 3"},
    {"no user", "UPDATE Productos SET UserMOD = NULL"},
    {"no date", "UPDATE Productos SET FechaMOD = NULL"},
};

// Product 1's sale price, its stamp's user and whether it has a stamp's date, joined by "|".
QString precioYSello(platform::db::Connection &c) {
    // The stamp's date is reduced to 1 or 0 for present or Null, so the result does not depend on
    // when the test runs. A full stamp with the price reads "1234,5|7|1".
    return valorDe(c, QStringLiteral("SELECT PrecioUltimaVenta FROM ProductosCombinacionesCabecera WHERE "
                                     "IdProducto = 1 AND IdCombinacion = 0")) +
           '|' + valorDe(c, QStringLiteral("SELECT UserMOD FROM Productos WHERE IdProducto = 1")) + '|' +
           valorDe(c, QStringLiteral("SELECT COUNT(*) FROM Productos WHERE IdProducto = 1 AND FechaMOD IS "
                                     "NOT NULL"));
}

// Product 1 (combination 0) bought from supplier 7 or sold; assembled product 5 (2 of product 2 per
// unit), task 6 (the same component), kit 8; each line belongs to voucher 50 of 10/03/2024.
class GanchosProductoTest : public ComprobantesTest {
protected:
    void SetUp() override {
        ComprobantesTest::SetUp();
        // A skip in the base SetUp returns from that function only, so this one has to leave by
        // itself before it touches the database.
        if (IsSkipped()) return;
        // The user expected in UserMOD. The supplier inserted below also has the id 7, so both
        // columns read 7 in the expected strings.
        sesion.IdUsuarioActual = 7;
        sesion.ModulosActivos.set(48, true);
        for (int p : {1, 2, 5, 6, 8}) producto(p, p == 2 ? "S" : "N");
        // The three assembled products have the same composition, 2 units of product 2, and differ
        // in ArmadoTipo alone. That column decides whether the components go out by quantity
        // ('0'), once per line ('1') or not at all here ('2').
        ejecutar(
            {"INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion) VALUES (1, 0)",
             "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (7, 1, '7', 'P', "
             "'PROV')",
             "UPDATE Productos SET Armado = 'S', ArmadoTipo = '0' WHERE IdProducto = 5",
             "UPDATE Productos SET Armado = 'S', ArmadoTipo = '1' WHERE IdProducto = 6",
             "UPDATE Productos SET Armado = 'S', ArmadoTipo = '2' WHERE IdProducto = 8",
             "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad) VALUES (5, 2, 2)",
             "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad) VALUES (6, 2, 2)",
             "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad) VALUES (8, 2, 2)",
             "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente) "
             "VALUES (50, 1, 1, 1, 'A', 1, 123, 7)"});
    }
    // A line of voucher 50 with supplier 7, priced 1234,5, 3 units unless told otherwise. The
    // parameters are what the tests vary: the voucher type, whether the line is new, whether a
    // purchase updates the price, and the product.
    GanchosProducto::Linea linea(std::int32_t tipo, bool nuevo, bool actualizarCompra, int producto = 1,
                                 const char *cantidad = "3") {
        GanchosProducto::Linea l;
        l.Tipo = tipo;
        l.IdCliente = 7;
        l.Fecha = QDateTime(QDate(2024, 3, 10), QTime(0, 0));
        l.NroInterno = 50;
        l.nuevo = nuevo;
        l.ActualizarPrecioUltCompra = actualizarCompra;
        l.IdProducto = producto;
        l.PRECIO = CCur("1234,5");
        l.Cantidad = CCur(cantidad);
        // Read from the product's row, so the line agrees with what SetUp stored for that product.
        l.Armado =
            consultar(QStringLiteral("SELECT Armado FROM Productos WHERE IdProducto = %1").arg(producto))
                .toString();
        l.BajaStock = QStringLiteral("N");
        return l;
    }
    QString valor(const char *sql) { return valorDe(*conexion, QString::fromLatin1(sql)); }
};

TEST_P(GanchosProductoTest, PricesAndSupplierFollowTheVoucherType) {
    // The sale price is written by a new line of type 1, the purchase price by a new line of type
    // 0 that asks for it. UserMOD is stamped only along with a price. The supplier and its link
    // follow each purchase, even one written again, and the delivery note and the credit note
    // leave the product alone.
    const struct {
        const char *caso;
        std::int32_t tipo;
        bool nuevo, actualizarCompra;
        const char *ultimaCompra, *ultimaVenta, *userMod, *ultimoProveedor, *vinculos;
    } casos[] = {
        {"new sale invoice", 1, true, false, "NULL", "1234,5", "7", "NULL", "0"},
        {"sale invoice written again", 1, false, false, "NULL", "NULL", "NULL", "NULL", "0"},
        {"delivery note", 11, true, false, "NULL", "NULL", "NULL", "NULL", "0"},
        {"credit note", 3, true, true, "NULL", "NULL", "NULL", "NULL", "0"},
        {"purchase without price update", 0, true, false, "NULL", "NULL", "NULL", "7", "1"},
        {"purchase with price update", 0, true, true, "1234,5", "NULL", "7", "7", "1"},
        {"purchase written again", 0, false, true, "NULL", "NULL", "NULL", "7", "1"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        limpiarProductoUno(*conexion);
        GanchosProducto::Aplicar(linea(c.tipo, c.nuevo, c.actualizarCompra), *conexion);
        EXPECT_EQ(productoUno(*conexion, 7),
                  QStringList({c.ultimaCompra, c.ultimaVenta, c.userMod, c.ultimoProveedor, c.vinculos})
                      .join(QLatin1Char('|')));
        // The purchase date is expected wherever the supplier is, as the hook writes both for a
        // purchase.
        if (QLatin1String(c.ultimoProveedor) != QLatin1String("NULL")) {
            EXPECT_EQ(valor("SELECT FechaUltimaCompra FROM Productos WHERE IdProducto = 1"), "10/03/2024");
        }
    }
    // A supplier already linked is not linked again.
    GanchosProducto::Aplicar(linea(0, true, false), *conexion);
    // The last case left supplier 7 linked, so this purchase meets an existing link. The count
    // covers the whole table and would read 2 if another row had been added.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ProductosProveedores"), "1");
}

TEST_P(GanchosProductoTest, ASaleWritesThePriceAndStampThatDifferFromTheProducts) {
    // Puts the price, user 7 and the date into the product: the state that each change below
    // starts from.
    GanchosProducto::Aplicar(linea(1, true, false), *conexion);
    // No clean-up is needed between the cases, because each sale must bring the product back to
    // the same string. A change that survived its own case would fail there.
    for (const auto &c : kCambiosEnElProducto) {
        SCOPED_TRACE(c.caso);
        if (*c.sql) ejecutar(QString::fromLatin1(c.sql));
        GanchosProducto::Aplicar(linea(1, true, false), *conexion);
        EXPECT_EQ(precioYSello(*conexion), "1234,5|7|1");
    }
}

TEST_P(GanchosProductoTest, AnAssembledProductSoldTakesItsComponentsOut) {
    // The line sells 3 units and the composition takes 2 of product 2 per unit, so the assembled
    // product uses 3 * 2 = 6. The task uses 2 whatever the quantity.
    const struct {
        const char *caso;
        int producto;
        bool modulo;
        const char *salidaComponente;  // units of product 2 taken out
    } casos[] = {
        {"assembled product, by the line's quantity", 5, true, "6"},
        {"task, once per line", 6, true, "2"},
        {"kit: not here", 8, true, "0"},
        {"module off", 5, false, "0"},
        {"not assembled", 1, true, "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Consumption vouchers have Tipo 5, so this removes them and keeps voucher 50, of Tipo 1,
        // to which the line belongs. The link rows go too, since the test counts those of voucher
        // 50 and expects one at most.
        ejecutar({"DELETE FROM Facturas WHERE Tipo = 5", "DELETE FROM Facturas_Articulos",
                  "DELETE FROM FacturasProductosArmadosEntradaSalida"});
        sesion.ModulosActivos.set(48, c.modulo);
        // Taken after the clean-up and just before the hook, so that only the hook's own effect
        // lies between the two readings.
        const Saldos antes = medirSaldos(*conexion, {2});
        GanchosProducto::Aplicar(linea(1, true, false, c.producto), *conexion);
        // Starting from a copy makes the comparison cover the other balances as well: only the
        // stock of product 2 may differ.
        Saldos esperados = antes;
        esperados.stock[2] -= CCur(c.salidaComponente);
        EXPECT_EQ(medirSaldos(*conexion, {2}), esperados);
        // A link row must exist exactly when components went out. When nothing is consumed, no
        // empty consumption voucher may be tied to the sale.
        EXPECT_EQ(
            valor("SELECT COUNT(*) FROM FacturasProductosArmadosEntradaSalida WHERE ComprobanteID = 50"),
            QLatin1String(c.salidaComponente) == QLatin1String("0") ? "0" : "1");
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, GanchosProductoTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

// The same hooks as the writer runs them, after each line it saves: product 1 (combination 0) and
// the assembled product 5 (2 units of product 2 each), on vouchers of customer 5 dated 10/03/2024.
class GanchosEnLaGrabacionTest : public grabaciontest::GrabacionTest {
protected:
    // Sets up products and composition only. User 7 and customer 5, which the tests expect on the
    // product, come from the base fixture.
    void SetUp() override {
        GrabacionTest::SetUp();
        if (IsSkipped()) return;
        sesion.ModulosActivos.set(48, true);
        ejecutar(
            {"INSERT INTO Productos (IdProducto, Empresa, Numero, BajaStock) VALUES (1, 1, 'P1', 'S')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, BajaStock) VALUES (2, 1, 'P2', 'S')",
             "INSERT INTO Productos (IdProducto, Empresa, Numero, BajaStock, Armado, ArmadoTipo) VALUES "
             "(5, 1, 'P5', 'N', 'S', '0')",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion) VALUES (1, 0)",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion) VALUES (2, 0)",
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion) VALUES (5, 0)",
             "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad) VALUES (5, 2, 2)"});
    }
    // Saves a voucher with one line and returns its row number, above 0 when the save went
    // through. The voucher starts without lines, so the product added here, in combination 0, is
    // the only one for which the hooks run.
    std::int32_t escribir(std::int32_t tipo, int producto, const char *cantidad, bool actualizarCompra) {
        auto c = comprobante({});
        c->Tipo = tipo;
        c->Fecha = QDateTime(QDate(2024, 3, 10), QTime(0, 0));
        c->ActualizarPrecioUltCompra = actualizarCompra;
        const auto i = c->AddItem(producto, 0);
        c->items(i)->Cantidad = platform::CCur(cantidad);
        c->items(i)->PRECIO = platform::CCur("1234,5");
        c->items(i)->IVAVentas = Currency(21);
        ArgumentosGrabacion a;
        return grabar(*c, a);
    }
    QString valor(const QString &sql) { return valorDe(*conexion, sql); }
};

TEST_P(GanchosEnLaGrabacionTest, EachWrittenLineUpdatesTheProductByTheVoucherType) {
    // The same rules as with the hook called directly, now with 5 as the supplier, because a
    // purchase takes it from the voucher's customer. The delivery note asks for the price update
    // and still must change nothing.
    const struct {
        const char *caso;
        std::int32_t tipo;
        bool actualizarCompra;
        const char *ultimaCompra, *ultimaVenta, *userMod, *ultimoProveedor;
    } casos[] = {
        {"sale invoice", 1, false, "NULL", "1234,5", "7", "NULL"},
        {"purchase invoice with price update", 0, true, "1234,5", "NULL", "7", "5"},
        {"purchase invoice without it", 0, false, "NULL", "NULL", "NULL", "5"},
        {"delivery note", 11, true, "NULL", "NULL", "NULL", "NULL"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        limpiarProductoUno(*conexion);
        // Without a saved voucher the product's columns would say nothing about the hooks, so the
        // test stops here.
        ASSERT_GT(escribir(c.tipo, 1, "1", c.actualizarCompra), 0);
        // The last value is the number of supplier links: one after a purchase, of type 0, and
        // none after the others.
        EXPECT_EQ(productoUno(*conexion, 5), QStringList({c.ultimaCompra, c.ultimaVenta, c.userMod,
                                                          c.ultimoProveedor, c.tipo == 0 ? "1" : "0"})
                                                 .join(QLatin1Char('|')));
    }
}

TEST_P(GanchosEnLaGrabacionTest, ASaleWritesThePriceAndStampThatDifferFromTheProducts) {
    ASSERT_GT(escribir(1, 1, "1", false), 0);
    for (const auto &c : kCambiosEnElProducto) {
        SCOPED_TRACE(c.caso);
        if (*c.sql) ejecutar(QString::fromLatin1(c.sql));
        ASSERT_GT(escribir(1, 1, "1", false), 0);
        EXPECT_EQ(precioYSello(*conexion), "1234,5|7|1");
    }
}

TEST_P(GanchosEnLaGrabacionTest, ASoldAssembledProductGetsItsConsumptionVoucher) {
    // 3 units of product 5, each made of 2 of product 2, must give a voucher of Tipo 5 with 6
    // units. It is reached from the sale through SalidaID.
    const std::int32_t venta = escribir(1, 5, "3", false);
    ASSERT_GT(venta, 0);
    const QString salida = valor(
        QStringLiteral("SELECT SalidaID FROM FacturasProductosArmadosEntradaSalida WHERE ComprobanteID = %1")
            .arg(venta));
    // valorDe answers the text "NULL" when there is no link row. Checked before salida goes into
    // the next queries, where it would match no voucher and hide the cause.
    ASSERT_NE(salida, "NULL");
    EXPECT_EQ(valor(QStringLiteral("SELECT Tipo FROM Facturas WHERE NroInterno = %1").arg(salida)), "5");
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(Cantidad) FROM Facturas_Articulos WHERE IdProducto = 2 AND "
                                   "NroInterno = %1")
                        .arg(salida)),
              "6");
}

TEST_P(GanchosEnLaGrabacionTest, AFailingHookOfAListedLineEndsTheSaveWithNothingKept) {
    // The supplier look-up of a purchase invoice cannot run.
    ejecutar({"DROP TABLE ProductosProveedores"});
    // The line also asks for the purchase price update. After the error neither the header, nor
    // the line, nor that price may remain, so the hook's writes have to belong to the same
    // transaction as the voucher.
    EXPECT_THROW(escribir(0, 1, "1", true), platform::VbError);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Facturas")), "0");
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Facturas_Articulos")), "0");
    EXPECT_EQ(valor(QStringLiteral("SELECT PrecioUltimaCompra FROM ProductosCombinacionesCabecera WHERE "
                                   "IdProducto = 1")),
              "NULL");
}

INSTANTIATE_TEST_SUITE_P(Bases, GanchosEnLaGrabacionTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
