/*
 * Checks how the invoicing analysis turns a period's purchases and sales into the quantity left in
 * each row of the Tramelo work table. The bare rule is tested first, then the sums it is fed with,
 * then the whole run, which regroups the table, reads the sums and writes or deletes rows, and
 * last the rubro rebuild that follows it. Vouchers are read through conexion and the work table is
 * written through trabajo, so a statement hook on one or the other makes a chosen step fail. The
 * failure tests then compare the table with what it held before.
 */
#include "TrameloFixture.h"

#include "mainwindow/AnalisisFacturacion.h"
#include "platform/runtime/Conversions.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>

namespace {

using AnalisisFacturacion::CalcularCantidadAnalisis;
using AnalisisFacturacion::CantidadAFacturar;
using AnalisisFacturacion::Sumas;
using platform::Currency;
using tramelotest::Base;
using tramelotest::TrameloAmbasBases;
using tramelotest::TrameloTest;

// The voucher types as the factura() helper takes them. Credit notes have their own type for sales
// and for purchases, since they are subtracted from different sums.
constexpr int Compra = 0, Venta = 1, CreditoVenta = 3, CreditoCompra = 6;

// The texts use a decimal comma, so "2,5" is two and a half. Comparing Currency values keeps the
// checks exact to four decimals, which a double would not.
Currency cur(const char *texto) {
    return platform::CCur(QString::fromLatin1(texto));
}

// With x = ComprasA - VentasA, the rule tests x = 0 first (delete the row), then x below 0 (keep
// x), then x below VentasX (take x), and otherwise takes VentasX. The zero case has to be told
// apart from a quantity of 0: 10 - 4 with nothing sold as X also gives 0, but its row stays.
TEST(ReglaCantidad, FollowsTheFourCasesInOrder) {
    const struct {
        const char *comprasA, *ventasA, *ventasX, *cantidad;
        bool borrar;
    } casos[] = {
        {"10", "4", "3", "3", false},         // x = 6 is not below 3
        {"10", "8", "5", "2", false},         // x = 2 is below 5
        {"5", "8", "2", "-3", false},         // negative: the row stays
        {"10", "4", "0", "0", false},         // nothing sold as X: 0, and the row stays
        {"7", "7", "9", "0", true},           // x = 0 deletes, whatever VentasX is
        {"2,5", "0,25", "5", "2,25", false},  // four decimals, exact
        {"1,0001", "1", "0", "0", false},     // x = 0,0001 is not 0
    };
    for (const auto &c : casos) {
        // The fourth sum, ComprasX, is left at zero because it takes no part in the quantity;
        // product 7 below has 9 there and still gets 3.
        const auto r = CantidadAFacturar({cur(c.comprasA), cur(c.ventasA), cur(c.ventasX), Currency()});
        EXPECT_EQ(r.Borrar, c.borrar) << c.comprasA << " " << c.ventasA << " " << c.ventasX;
        EXPECT_EQ(r.Cantidad, cur(c.cantidad)) << c.comprasA << " " << c.ventasA << " " << c.ventasX;
    }
}

// Sales and purchases of November 2026 in two companies, with credit notes, an annulled voucher,
// a voucher with a Null Anulada and vouchers just outside the period.
class SumasPorLetra : public TrameloAmbasBases {
protected:
    // The skip in the base SetUp returns from that function alone, so it is asked about here
    // before any voucher is written to a database that was not opened. Quantities are given in
    // hundredths: {1, 1000} is 10 units of product 1.
    void SetUp() override {
        TrameloAmbasBases::SetUp();
        if (IsSkipped()) return;
        const QDate nov(2026, 11, 15);
        factura(1, Compra, "A", nov, {{1, 1000}, {2, 1000}, {3, 500}});
        factura(2, Venta, "A", nov, {{1, 400}, {2, 800}, {3, 800}});
        factura(3, Venta, "X", nov, {{1, 300}, {2, 500}});
        // Product 7: letter B counts with A, credit notes lower their group, except for ComprasX.
        factura(10, Compra, "B", nov, {{7, 1200}});
        // Lowers ComprasA of product 7 from 12 to 10, letter B being added to the same sum as A.
        factura(11, CreditoCompra, "B", nov, {{7, 200}});
        factura(12, Venta, "A", nov, {{7, 500}});
        factura(13, Venta, "B", nov, {{7, 100}});
        // VentasA of product 7 is 5 + 1 - 1 = 5: the sales of letters A and B, less this credit
        // note.
        factura(14, CreditoVenta, "A", nov, {{7, 100}});
        factura(15, Venta, "X", nov, {{7, 400}});
        factura(16, CreditoVenta, "X", nov, {{7, 100}});
        factura(17, Compra, "X", nov, {{7, 900}});
        // ComprasX stays at 9 and does not drop to 7: this is the one sum that its credit notes
        // leave alone.
        factura(18, CreditoCompra, "X", nov, {{7, 200}});
        factura(19, 2, "A", nov, {{7, 5000}});  // a debit note counts nowhere
        // Product 8: only what is inside the period and not annulled, every company and branch.
        factura(20, Compra, "A", QDate(2026, 11, 1), {{8, 100}});
        factura(21, Compra, "A", nov, {{8, 10000}}, QStringLiteral("S"));
        // A Null Anulada counts as not annulled. With the 1 unit of the first day of the month it
        // makes ComprasA of product 8 equal to 7; the annulled 100 units above stay out.
        factura(22, Compra, "A", nov, {{8, 600}}, QVariant());
        factura(23, Venta, "A", QDate(2026, 12, 1), {{8, 5000}});
        // Dated on the last day of the period, which is included: VentasA of product 8 is 2. The
        // sales of 31 October and 1 December fall one day outside on either side.
        factura(24, Venta, "A", QDate(2026, 11, 30), {{8, 200}});
        factura(25, Venta, "X", nov, {{8, 1000}}, QStringLiteral("N"), 4, 5);
        factura(26, Venta, "A", QDate(2026, 10, 31), {{8, 7000}});
    }
};

// Product 8 traced: x = 7 - 2 = 5, which is below its VentasX of 10, so the quantity is 5. Product
// 9 has no lines at all, so x is 0 and its row is to be deleted, the same outcome as a product
// whose purchases and sales cancel out.
TEST_P(SumasPorLetra, AddUpTheLettersTypesAndPeriod) {
    const struct {
        int producto;
        const char *comprasA, *ventasA, *ventasX, *comprasX, *cantidad;
        bool borrar;
    } casos[] = {
        {1, "10", "4", "3", "0", "3", false}, {2, "10", "8", "5", "0", "2", false},
        {3, "5", "8", "0", "0", "-3", false}, {7, "10", "5", "3", "9", "3", false},
        {8, "7", "2", "10", "0", "5", false}, {9, "0", "0", "0", "0", "0", true},  // no line in the period
    };
    for (const auto &c : casos) {
        const auto r = CalcularCantidadAnalisis("01/11/2026", "30/11/2026", c.producto);
        EXPECT_EQ(r.sumas.ComprasA, cur(c.comprasA)) << c.producto;
        EXPECT_EQ(r.sumas.VentasA, cur(c.ventasA)) << c.producto;
        EXPECT_EQ(r.sumas.VentasX, cur(c.ventasX)) << c.producto;
        EXPECT_EQ(r.sumas.ComprasX, cur(c.comprasX)) << c.producto;
        EXPECT_EQ(r.Cantidad, cur(c.cantidad)) << c.producto;
        EXPECT_EQ(r.Borrar, c.borrar) << c.producto;
    }
}

// Many products are read through the period's vouchers instead of each product's lines: the
// same sums, and nothing for the products not asked.
TEST_P(SumasPorLetra, ManyProductsGiveTheSameSumsAsFew) {
    // A null QTime beside a valid date gives midnight, so both limits are plain dates here, as
    // they are when the period comes as text.
    const QDateTime desde(QDate(2026, 11, 1), QTime()), hasta(QDate(2026, 11, 30), QTime());
    std::vector<std::int32_t> muchos{1, 3, 7, 8};
    // Two hundred products without any voucher push the request to 204, enough to take the road
    // through the period's vouchers. They must not appear in the result, and neither must product
    // 2, which has lines but is not asked for.
    for (int p = 1000; p < 1200; ++p) muchos.push_back(p);
    const auto porPeriodo = AnalisisFacturacion::SumasDelPeriodo(desde, hasta, muchos);
    const auto porProducto = AnalisisFacturacion::SumasDelPeriodo(desde, hasta, {1, 3, 7, 8});
    // The map has entries just for products with lines in the period. A caller must treat a
    // missing product as four zero sums, not as an error.
    ASSERT_EQ(porPeriodo.size(), 4u);
    ASSERT_EQ(porProducto.size(), 4u);
    for (const auto &[producto, s] : porProducto) {
        const Sumas &otra = porPeriodo.at(producto);
        EXPECT_EQ(std::tie(s.ComprasA, s.VentasA, s.VentasX, s.ComprasX),
                  std::tie(otra.ComprasA, otra.VentasA, otra.VentasX, otra.ComprasX))
            << producto;
    }
    EXPECT_EQ(porPeriodo.at(7).ComprasX, cur("9"));
}

// Tramelo as the run loads it: product 1 on two orders with one detail and once with another,
// product 3 once, product 9 (nothing in the period) once.
TEST_P(SumasPorLetra, TheWorkTableIsRegroupedAndGetsEachProductsSums) {
    // Rows are grouped by product and detail, so the first two merge while "Yerba suave" stays
    // apart. Both rows of product 1 then receive the product's full quantity of 3; it is not
    // shared out between them, nor does the ordered quantity (2 + 3) survive.
    fila(1, "P1", "Yerba", 200);
    fila(1, "P1", "Yerba", 300);
    fila(1, "P1", "Yerba suave", 100);
    fila(3, "P3", "Azúcar", 700);
    fila(9, "P9", "Sal", 100);
    ASSERT_TRUE(AnalisisFacturacion::AnalizarFacturacion(*trabajo, "01/11/2026", "30/11/2026"));
    EXPECT_EQ(filas("SELECT CodProdPrincipal, Detalle, CantidadTotal, VentasA, VentasX, ComprasA, ComprasX, "
                    "Boca, Numero, Letra, Precio, idLista, idVendedor, Tipo, idCliente, Alic_Iva, id2 "
                    "FROM Tramelo ORDER BY CodProdPrincipal, Detalle"),
              QStringList({"P1|Yerba|3|4|3|10|0|0|0||0|0|0|13|1|21|<null>",
                           "P1|Yerba suave|3|4|3|10|0|0|0||0|0|0|13|1|21|<null>",
                           "P3|Azúcar|-3|8|0|5|0|0|0||0|0|0|13|1|21|<null>"}));
    // One progress step per regrouped row: two of P1, one of P3 and one of P9. P9 is counted
    // although its row ends up deleted.
    EXPECT_EQ(barra.size(), 4);
    EXPECT_TRUE(barra.contains("1:Agrupando (4 de 4) P9")) << barra.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, SumasPorLetra, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

// The period is checked before the regroup. Boca shows it: the row still has the 2 it was loaded
// with, where a regrouped row would have 0.
TEST_F(TrameloTest, APeriodThatIsNoDateStopsTheAnalysisWithTheWorkTableUntouched) {
    fila(1, "P1", "Yerba", 200);
    EXPECT_FALSE(AnalisisFacturacion::AnalizarFacturacion(*trabajo, "", "30/11/2026"));
    EXPECT_EQ(dialogos.texts(), QStringList("El período del análisis de facturación no es válido"));
    EXPECT_EQ(filas("SELECT CodProdPrincipal, CantidadTotal, Boca FROM Tramelo"), QStringList("P1|2|2"));
    // Called directly, the calculation raises error 13, type mismatch, for 31 February.
    // AnalizarFacturacion instead turns a bad period into a message and a false result.
    EXPECT_EQ(testsupport::vbErrorNumberOf([] { CalcularCantidadAnalisis("31/02/2026", "30/11/2026", 1); }),
              13);
}

// The failure is placed on the statement that puts the grouped rows back into Tramelo, the moment
// at which the original rows are most exposed. Both must still be there, with 2 and 3 unmerged.
TEST_F(TrameloTest, AFailedRegroupLeavesTheWorkTableAsItCame) {
    fila(1, "P1", "Yerba", 200);
    fila(1, "P1", "Yerba", 300);
    trabajo->setStatementHook([](const QString &sql) {
        if (sql.startsWith("INSERT INTO Tramelo SELECT"))
            throw platform::VbError(-2147467259, QStringLiteral("Disco lleno"));
    });
    EXPECT_FALSE(AnalisisFacturacion::AnalizarFacturacion(*trabajo, "01/11/2026", "30/11/2026"));
    EXPECT_EQ(dialogos.texts(), QStringList("No se pudieron agrupar los artículos a analizar: Disco lleno"));
    EXPECT_EQ(filas("SELECT CodProdPrincipal, CantidadTotal FROM Tramelo ORDER BY Id"),
              QStringList({"P1|2", "P1|3"}));
}

// Sums are read before the first row is changed. Had writing begun, P1 would hold 0 (10 bought,
// nothing sold as X) and P2 would be gone (x = 0); here they keep 2 and 3, and VentasA is still
// Null.
TEST_F(TrameloTest, AFailedSumStopsTheAnalysisWithoutWritingAnyQuantity) {
    factura(1, Compra, "A", QDate(2026, 11, 5), {{1, 1000}});
    fila(1, "P1", "Yerba", 200);
    fila(2, "P2", "Té", 300);
    conexion->setStatementHook([](const QString &sql) {
        if (sql.contains("Sum(fa.Cantidad)")) throw platform::VbError(3078, QStringLiteral("Sin conexión"));
    });
    EXPECT_FALSE(AnalisisFacturacion::AnalizarFacturacion(*trabajo, "01/11/2026", "30/11/2026"));
    EXPECT_EQ(dialogos.texts(),
              QStringList("No se pudieron calcular las cantidades del análisis: Sin conexión"));
    // Regrouped, but no row deleted and no quantity replaced.
    EXPECT_EQ(filas("SELECT CodProdPrincipal, CantidadTotal, VentasA FROM Tramelo ORDER BY CodProdPrincipal"),
              QStringList({"P1|2|<null>", "P2|3|<null>"}));
}

// After the analysis the rubro rebuild leaves one row per product, named as the product is now.
class RubrosTest : public TrameloTest {
protected:
    // Leaves the table as the analysis does, with two rows of product 1 that differ in detail.
    // Rubro 9 refers to rubro 4 as its parent, product 2 has neither, and product 3 has sales and
    // purchases but no product record. Selec and Importe are added after the analysis, before the
    // rebuild that has to carry them.
    void SetUp() override {
        TrameloTest::SetUp();
        ejecutar(
            {"INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (4, 'Almacén', -1, 1)",
             "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (9, 'Yerbas d''Ana', 4, 1)"});
        producto(1, "P1", "Yerba mate 1 kg", 4, 9);
        producto(2, "P'2", "Té O'Brien", QVariant(), QVariant());
        factura(1, Compra, "A", QDate(2026, 11, 5), {{1, 1000}, {2, 500}, {3, 800}});
        factura(2, Venta, "X", QDate(2026, 11, 5), {{1, 200}, {2, 100}, {3, 100}});
        fila(1, "P1", "Yerba", 200);
        fila(1, "P1", "Yerba suave", 100);
        fila(2, "P'2", "Té", 100);
        fila(3, "P3", "Sin producto", 100);
        ASSERT_TRUE(AnalisisFacturacion::AnalizarFacturacion(*trabajo, "01/11/2026", "30/11/2026"));
        trabajo->execute("ALTER TABLE Tramelo ADD COLUMN Selec TEXT(1)");
        trabajo->execute("ALTER TABLE Tramelo ADD COLUMN Importe CURRENCY");
    }
};

// Product 1 keeps the quantity 2 and not 2 + 2, because each of its rows already held the
// product's total. An apostrophe in the name is written as "_", and the product without a record
// loses its old detail and gets rubro 0.
TEST_F(RubrosTest, OneRowPerProductWithItsRubrosAndCurrentName) {
    ASSERT_TRUE(AnalisisFacturacion::AgregarRubros(*trabajo));
    EXPECT_EQ(
        filas("SELECT IdProducto, CodProdPrincipal, Detalle, CantidadTotal, VentasX, ComprasA, IdRubro, "
              "IdSubRubro, Rubro, SubRubro FROM Tramelo ORDER BY IdProducto"),
        QStringList({"1|P1|Yerba mate 1 kg|2|2|10|4|9|Almacén|Yerbas d'Ana", "2|P'2|Té O_Brien|1|1|5|0|0||",
                     "3|P3||1|1|8|0|0||"}));
    EXPECT_EQ(
        filas("SELECT COUNT(*) FROM Tramelo WHERE Precio IS NULL AND Importe IS NULL AND Selec IS NULL AND "
              "IdLista IS NULL AND IdCliente IS NULL AND Tipo IS NULL AND Alic_Iva IS NULL"),
        QStringList("3"));
    // Run again (the window loads again): the same rows.
    ASSERT_TRUE(AnalisisFacturacion::AgregarRubros(*trabajo));
    // The rebuild takes its own output as input, so a second run must neither duplicate rows nor
    // drop them.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Tramelo"), QStringList("3"));
}

// The new rows go to Tramelo2 first. A failure on the product P3 therefore leaves Tramelo with its
// four rows, the two of product 1 among them, and the message carries the cause.
TEST_F(RubrosTest, AProductThatCannotBeWrittenIsReportedAndNothingIsLost) {
    const QStringList antes = filas("SELECT IdProducto, Detalle, CantidadTotal FROM Tramelo ORDER BY Id");
    trabajo->setStatementHook([](const QString &sql) {
        if (sql.startsWith("INSERT INTO Tramelo2 (") && sql.contains("'P3'"))
            throw platform::VbError(-2147467259, QStringLiteral("Campo demasiado pequeño"));
    });
    EXPECT_FALSE(AnalisisFacturacion::AgregarRubros(*trabajo));
    EXPECT_EQ(dialogos.texts(),
              QStringList("No se pudieron agregar los rubros de los artículos: Campo demasiado pequeño"));
    EXPECT_EQ(filas("SELECT IdProducto, Detalle, CantidadTotal FROM Tramelo ORDER BY Id"), antes);
    EXPECT_EQ(antes.size(), 4);
}

}  // namespace
