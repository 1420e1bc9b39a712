/*
 * Checks what clsDespachos answers about dispatches and what it does with the rows of the
 * temporary grid, on both a Jet and a MySQL base. The first tests ask for stock, exits and labels,
 * computed from the four dispatches that cargar puts in. The grid tests first call
 * VaciarCrearGrillaDespachosTemporal, then add rows, read them for a voucher, which marks them as
 * that voucher's, and remove them. The last one covers the price with VAT, which needs the
 * decimals set but no dispatch.
 */
#include "DespachosFixture.h"

#include "dispatches/BaseTemporalGrilla.h"
#include "support/FamilyDatabase.h"
#include "support/SqlCapture.h"

using namespace despachostest;
using consultastest::Base;

namespace {

// Dispatch 1 (China) and 2 (Brasil) of the current branch, 3 of another branch, 4 of another company.
class Registros : public DespachosTest {
protected:
    // For product 7, combination 0, dispatch 1 keeps 10 - 4 + 1 = 7, since the exit of -1 is a
    // return, and dispatch 2 keeps its 6. Dispatches 3 and 4 have large quantities so that a total
    // that lets in another branch or company is plainly wrong.
    void cargar() override {
        DespachosTest::cargar();
        despacho(1, 3, "D-VIEJO", 1, 1, 1);
        despacho(2, 9, "D-NUEVO", 1, 1, 2);
        despacho(3, 1, "D-OTRA-SUC", 1, 2);
        despacho(4, 1, "D-OTRA-EMP", 2, 1);
        entrada(1, "10");
        entrada(1, "2,5", 7, 1);
        entrada(2, "6");
        entrada(3, "100");
        entrada(4, "100");
        salida(1, "4");
        salida(1, "-1");
        salida(3, "7");
    }
    // The update has no WHERE, so it sets the two options in every row of Opciones.
    void opciones(const char *leyenda, const char *controlaOrigen) {
        ejecutar(QStringLiteral(
                     "UPDATE Opciones SET LeyendaOpcionalLotes = '%1', ControlaOrigenAduanadelosProductos "
                     "= '%2'")
                     .arg(QString::fromUtf8(leyenda), QString::fromUtf8(controlaOrigen)));
    }
};

TEST_P(Registros, StockIsWhatEnteredLessWhatLeftWithItsSign) {
    clsDespachos d;
    EXPECT_EQ(d.StockDespacho(7, 0), Currency(13));  // 10 - 4 + 1 and 6, this branch only
    EXPECT_EQ(d.StockDespacho(7, 0, QString(), 1), Currency(7));
    EXPECT_EQ(d.StockDespacho(7, 0, "D-NUEVO"), Currency(6));
    EXPECT_EQ(d.StockDespacho(7, 0, "D-NUEVO", 1), Currency(7));  // the id wins over the number
    EXPECT_EQ(d.StockDespacho(7, 0, "NO-EXISTE"), Currency(0));
    EXPECT_EQ(d.StockDespacho(7, 0, "D-OTRA-SUC"), Currency(0));
    EXPECT_EQ(d.StockDespacho(7, 0, QString(), 3), Currency(0));  // another branch's dispatch
    EXPECT_EQ(d.StockDespacho(7, 1), cur("2,5"));
    EXPECT_EQ(d.StockDespacho(8, 0), Currency(0));
    EXPECT_EQ(d.StockProducto(7, 0), Currency(13));
    // Company and branch can be given: company 1, branch 2 has 100 - 7 = 93. With company 2 and
    // branch -1 the 100 of dispatch 4 is found although that dispatch belongs to branch 1, so -1
    // does not act as a branch number.
    EXPECT_EQ(d.StockProducto(7, 0, 1, 2), Currency(93));
    EXPECT_EQ(d.StockProducto(7, 0, 2, -1), Currency(100));
    // The original stock is what entered, 10, without the exits that bring the current figure down
    // to 7.
    EXPECT_EQ(d.StockOriginalDespacho(7, 0, 1), Currency(10));
    EXPECT_EQ(d.StockOriginalDespacho(7, 0, 9), Currency(0));
    EXPECT_EQ(d.ObtenerProductoSalidas(1, 7), Currency(4));  // what came back is not subtracted
    EXPECT_EQ(d.ObtenerProductoSalidas(2, 7), Currency(0));
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Registros, SmallQuestionsAboutProductsAndDispatches) {
    // Only a capital 'S' counts as handling dispatches. An empty value, 'N', a lower case 's' and
    // a product with no row (99) are all answered with false.
    ejecutar({"INSERT INTO Productos (IdProducto, Numero, ManejaDespachos) VALUES (8, 'A', NULL)",
              "INSERT INTO Productos (IdProducto, Numero, ManejaDespachos) VALUES (9, 'B', 'N')",
              "INSERT INTO Productos (IdProducto, Numero, ManejaDespachos) VALUES (10, 'C', 's')"});
    clsDespachos d;
    EXPECT_TRUE(d.ProductoManejaDespachos(7));
    for (int id : {8, 9, 10, 99}) EXPECT_FALSE(d.ProductoManejaDespachos(id)) << id;
    EXPECT_TRUE(d.DespachoTieneSalidas(1));
    EXPECT_FALSE(d.DespachoTieneSalidas(2));
    EXPECT_TRUE(d.ProductoPerteneceAlDespacho(7, 2));
    EXPECT_FALSE(d.ProductoPerteneceAlDespacho(8, 2));
    EXPECT_TRUE(d.TieneDespachos(7));
    EXPECT_FALSE(d.TieneDespachos(8));
    EXPECT_EQ(d.ObtenerNumeroDespacho(2), "D-NUEVO");
    EXPECT_EQ(d.ObtenerNumeroDespacho(99), "");
    // The newest by id of this branch, whatever the dates.
    EXPECT_EQ(d.ObtenerUltimoDespachoCargadodelProducto(7, 0), "D-NUEVO");
    // Combination 1 entered with dispatch 1 alone, so the newer dispatch 2 must not be named for
    // it.
    EXPECT_EQ(d.ObtenerUltimoDespachoCargadodelProducto(7, 1), "D-VIEJO");
    EXPECT_EQ(d.ObtenerUltimoDespachoCargadodelProducto(8, 0), "");
}

// Two labels are built from the same data. In TextoDespacho a product's own origin goes before the
// number, even with the control option at 'N'; without one, the header's origin goes after the
// number if the option is 'S', and otherwise the legend goes before it. ObtenerOrigenNroDespacho
// differs: it gives nothing when the product has no origin of its own or that origin has no row.
TEST_P(Registros, DispatchLabelNamesTheOriginAndTheNumber) {
    struct Caso {
        const char *nombre;
        const char *origenProducto;  // of the product's detail in dispatch 1
        const char *valorOrigen;     // name of origin 5
        const char *leyenda;
        const char *controla;
        const char *texto;
        const char *textoReparacion;
    };
    // Blanks are trimmed before joining: an origin named "  " gives just D-VIEJO in the first
    // label, but the second keeps its hyphen, "- D-VIEJO". An origin with no row shows its bare
    // number, "6", in place of the whole text. The legend " Lote " becomes "Lote D-VIEJO".
    const Caso casos[] = {
        {"product origin", "1", "", "Lote", "N", "China - D-VIEJO", "Lote D-VIEJO"},
        {"product origin with a blank name", "5", "  ", "Lote", "S", "D-VIEJO", "- D-VIEJO"},
        {"product origin without a row", "6", "", "Lote", "S", "6", ""},
        {"header origin", "-1", "", "Lote", "S", "D-VIEJO - China", ""},
        {"legend", "-1", "", " Lote ", "N", "Lote D-VIEJO", ""},
        {"no legend", "NULL", "", "", "N", "D-VIEJO", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The origin goes into the statement without quotes so that the text NULL in the last case
        // becomes an SQL null.
        ejecutar(
            QStringLiteral("UPDATE DespachosDetalle SET OrigenProducto = %1 WHERE IdDespachoEncabezado = 1")
                .arg(QString::fromUtf8(c.origenProducto)));
        // Origin 5 is removed before each case, or the name given in one would still be there in
        // the next. An empty valorOrigen then means that the row does not exist, which is not the
        // same as a blank name.
        ejecutar("DELETE FROM xEstados WHERE Estado = 5");
        if (*c.valorOrigen)
            ejecutar(QStringLiteral(
                         "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 5, '%1')")
                         .arg(QString::fromUtf8(c.valorOrigen)));
        opciones(c.leyenda, c.controla);
        clsDespachos d;
        EXPECT_EQ(d.TextoDespacho(1, 7), QString::fromUtf8(c.texto));
        EXPECT_EQ(d.ObtenerOrigenNroDespacho(1, 7, 0), QString::fromUtf8(c.textoReparacion));
    }
}

// With the option at 'S' the header's origin would follow the number. Origin 9 yields no name, so
// the separator must go as well and only the number remains.
TEST_P(Registros, AnUnnamedHeaderOriginStillNamesTheDispatch) {
    ejecutar("UPDATE DespachosEncabezado SET Origen = 9 WHERE IdDespacho = 1");
    opciones("", "S");
    clsDespachos d;
    EXPECT_EQ(d.TextoDespacho(1, 7), "D-VIEJO");
}

// An output voucher's grid rows are read in the order asked and marked as its own in one
// statement, up to the first number the grid does not hold; rows the object wrote with the line's
// data are not read again.
TEST_P(Registros, RowsOfAVoucherAreReadAndMarkedTogether) {
    // The same steps run over rows written by the assignment and over rows added singly. The
    // difference is in the count of SELECT statements: none for the first, whose data the object
    // still has, and one per non-empty read for the second.
    for (const bool conocidas : {false, true}) {
        SCOPED_TRACE(conocidas ? "rows the object wrote" : "rows read from the table");
        clsDespachos d;
        d.VaciarCrearGrillaDespachosTemporal();
        std::vector<QString> descripciones;
        for (const char *descripcion : {"Uno", "Dos", "Tres"}) {
            if (conocidas)
                ASSERT_TRUE(asignar(d, "1", QString::fromUtf8(descripcion)));
            else
                ASSERT_TRUE(d.AgregarRegistroAGrillaDespachos(descripcion, Currency(2), 1, "D-VIEJO",
                                                              "HER001", Currency(10), Currency(0),
                                                              Currency(21), 7, 1));
        }
        // The expected descriptions are taken from the table, so that one comparison serves both
        // ways of writing the rows.
        for (const RenglonGrillaDespachos &r : renglones()) descripciones.push_back(r.Descripcion);
        ASSERT_EQ(descripciones.size(), 3u);
        // The capture starts after the rows are written, so only statements of the reads are
        // counted. An empty list of numbers must not reach the base at all.
        testsupport::SqlCapture temporal(BaseTemporalGrilla::DeLaSesion()->conexion);
        EXPECT_TRUE(d.LeerRenglonesGrilla({}, 77).empty());
        EXPECT_TRUE(temporal.statements().isEmpty());

        const auto leidos = d.LeerRenglonesGrilla({3, 1}, 77);
        ASSERT_EQ(leidos.size(), 2u);
        EXPECT_EQ(std::make_pair(leidos[0].Contador, leidos[0].Descripcion),
                  std::make_pair(3, descripciones[2]));
        EXPECT_EQ(std::make_pair(leidos[1].Contador, leidos[1].Descripcion),
                  std::make_pair(1, descripciones[0]));
        for (const RenglonGrillaDespachos &r : leidos) EXPECT_EQ(r.EnFactura, 77);
        // Up to the number missing: row 1 stays the first voucher's.
        const auto hastaLaQueFalta = d.LeerRenglonesGrilla({2, 9, 1}, 78);
        ASSERT_EQ(hastaLaQueFalta.size(), 1u);
        EXPECT_EQ(hastaLaQueFalta[0].Contador, 2);
        EXPECT_EQ(hastaLaQueFalta[0].EnFactura, 78);
        // Two non-empty reads make two updates, although the first marked two rows.
        EXPECT_EQ(temporal.containing("UPDATE GrillaDespachos").size(), 2);
        EXPECT_EQ(temporal.containing("SELECT").size(), conocidas ? 0 : 2);

        std::vector<std::pair<int, int>> marcas;
        // Read after the statements have been counted, so that this query cannot add to them.
        for (const RenglonGrillaDespachos &r : renglones()) marcas.emplace_back(r.Contador, r.EnFactura);
        EXPECT_EQ(marcas, (std::vector<std::pair<int, int>>{{1, 77}, {2, 78}, {3, 77}}));
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Registros, GridRowsAreAddedAloneAndRemovedByProductAndDispatch) {
    clsDespachos d;
    d.VaciarCrearGrillaDespachosTemporal();
    EXPECT_TRUE(d.AgregarRegistroAGrillaDespachos("Uno", Currency(2), 1, "D-VIEJO", "HER001", Currency(10),
                                                  Currency(0), Currency(21), 7, 1));
    EXPECT_TRUE(d.AgregarRegistroAGrillaDespachos("Dos", Currency(3), 2, "D-NUEVO", "HER001", Currency(10),
                                                  Currency(0), Currency(21), 7, 2));
    EXPECT_TRUE(d.AgregarRegistroAGrillaDespachos("Tres", Currency(4), 1, "D-VIEJO", "HER001", Currency(10),
                                                  Currency(0), Currency(21), 7, 1));
    // A connection of its own, so the check sees what was really written to the temporary base and
    // not what the object remembers.
    platform::db::Connection temporal;
    temporal.open(sesion.RutaBaseTemporal);
    // The line's columns stay empty.
    EXPECT_EQ(testsupport::scalar(temporal,
                                  "SELECT COUNT(*) FROM GrillaDespachos WHERE Unidad IS NULL AND Unidad_1 "
                                  "IS NULL AND Comision IS NULL AND IVAVENTAS IS NULL AND GNEVENTAS IS "
                                  "NULL AND IdCombinacion IS NULL AND Importe IS NULL AND EnFactura IS NULL")
                  .toInt(),
              3);
    // The writer marks the rows it writes into a voucher.
    const auto leido = d.LeerRenglonGrilla(3, 77);
    ASSERT_TRUE(leido);
    EXPECT_EQ(leido->Descripcion, "Tres");
    EXPECT_EQ(leido->EnFactura, 77);
    EXPECT_FALSE(d.LeerRenglonGrilla(4, 77));
    // The answer says that the deletion ran, not that a row went: no row belongs to voucher 76,
    // the three rows stay and the result is still true. Voucher 77 removes only row 3, marked just
    // above.
    EXPECT_TRUE(d.EliminarProductoDeGrilla(7, 0, 1, 76));
    EXPECT_EQ(grilla().size(), 3u);
    EXPECT_TRUE(d.EliminarProductoDeGrilla(7, 0, 1, 77));
    EXPECT_EQ(grilla().size(), 2u);
    // Without a voucher, row 1 goes even though combination 5 was asked for, so the combination
    // does not narrow the deletion. Row 2 survives because it belongs to dispatch 2.
    EXPECT_TRUE(d.EliminarProductoDeGrilla(7, 5, 1));
    EXPECT_EQ(grilla(), (std::vector<Fila>{{2, Currency(3), "Dos"}}));
    EXPECT_TRUE(d.EliminarProductoDeGrilla(8, 0, 2));
    EXPECT_FALSE(d.EliminarProductoDeGrilla(7, 0, 2, 0, "no valida"));
    EXPECT_EQ(grilla().size(), 1u);
}

TEST_P(Registros, PriceWithVatOnlyForLettersThatCarryIt) {
    // The rounding depends on these decimals, which are set outside the class, so they are fixed
    // here before any price is computed.
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    EXPECT_EQ(clsDespachos::PrecioConIVA(100, 21, false, "B"), Currency(121));
    EXPECT_EQ(clsDespachos::PrecioConIVA(100, 21, false, "a"), Currency(100));
    EXPECT_EQ(clsDespachos::PrecioConIVA(100, 21, false, "A"), Currency(100));
    EXPECT_EQ(clsDespachos::PrecioConIVA(100, 21, false, ""), Currency(100));
    EXPECT_EQ(clsDespachos::PrecioConIVA(100, 21, true, "B"), Currency(100));
    // The product is rounded, not the price: 0,125 x 1,10 = 0,1375 gives 0,14, while a price first
    // rounded to 0,12 would end in 0,13.
    EXPECT_EQ(clsDespachos::PrecioConIVA(0.125, 10, false, "X"), cur("0,14"));
    EXPECT_EQ(clsDespachos::PrecioConIVA(1.25, 10, false, "C"), cur("1,38"));  // 1,375 to the even digit
}

INSTANTIATE_TEST_SUITE_P(Bases, Registros, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
