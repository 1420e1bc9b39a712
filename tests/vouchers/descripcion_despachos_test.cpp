/*
 * Checks that the descriptions held in the dispatch grid are copied to the matching invoice lines.
 * The fixture loads lines and fills the grid, which lives in a temporary database apart from the
 * lines; ActualizarDescripcionDespachos then joins both, and detalle reads back the result. A grid
 * that cannot be read must leave the lines alone and report through ErrorState.
 */
#include "dispatches/DespachosFixture.h"

#include "vouchers/clsComprobantes.h"

namespace {

using consultastest::Base;
using despachostest::cur;

// Voucher 40 with two lines of product 7 (dispatches 1 and 2) and one of product 8 in dispatch 1;
// voucher 41 with product 7 in dispatch 1. The grid holds one allocation of 8 units of product 7
// over both dispatches, described with an apostrophe.
class DescripcionDespachosTest : public despachostest::DespachosTest {
protected:
    void cargar() override {
        DespachosTest::cargar();
        despacho(1, 2, "D-1");
        entrada(1, "6");
        despacho(2, 5, "D-2");
        entrada(2, "20");
        ejecutar(
            {"INSERT INTO Facturas_Articulos (NroInterno, IdProducto, Despacho, Detalle) VALUES (40, 7, "
             "'1', 'viejo 1')",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, Despacho, Detalle) VALUES (40, 7, "
             "'2', 'viejo 2')",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, Despacho, Detalle) VALUES (40, 8, "
             "'1', 'otro producto')",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, Despacho, Detalle) VALUES (41, 7, "
             "'1', 'otro comprobante')"});
        // The grid is emptied before the allocation so that it holds only these rows. Asking for
        // 8, more than the 6 entered for dispatch 1, makes it spill into dispatch 2. The
        // apostrophe would break any statement that pasted the description in unescaped.
        clsDespachos d;
        d.VaciarCrearGrillaDespachosTemporal();
        ASSERT_TRUE(asignar(d, "8", QStringLiteral("Martillo d'acero")));
    }
    QString detalle(int nro, int producto, const char *despacho) {
        return consultar(QStringLiteral("SELECT Detalle FROM Facturas_Articulos WHERE NroInterno = %1 AND "
                                        "IdProducto = %2 AND Despacho = '%3'")
                             .arg(nro)
                             .arg(producto)
                             .arg(despacho))
            .toString();
    }
};

TEST_P(DescripcionDespachosTest, EachGridRowDescribesOnlyTheLinesOfItsVoucherProductAndDispatch) {
    // Read through a new clsDespachos, since the rows persist in the temporary database and not in
    // the object that allocated them. The size is asserted because both are indexed below.
    const std::vector<RenglonGrillaDespachos> renglones = clsDespachos().RenglonesGrilla();
    ASSERT_EQ(renglones.size(), 2u);

    clsComprobantes().ActualizarDescripcionDespachos(40);

    EXPECT_EQ(detalle(40, 7, "1"), renglones[0].Descripcion);
    EXPECT_EQ(detalle(40, 7, "2"), renglones[1].Descripcion);
    EXPECT_TRUE(renglones[0].Descripcion.startsWith("Martillo d'acero ["));
    // Each of these two lines differs from a described one in a single key, first the product and
    // then the voucher, so dropping either from the match would overwrite it.
    EXPECT_EQ(detalle(40, 8, "1"), "otro producto");
    EXPECT_EQ(detalle(41, 7, "1"), "otro comprobante");
}

TEST_P(DescripcionDespachosTest, AGridThatCannotBeReadChangesNothingAndRaisesNothing) {
    platform::db::Connection temporal;
    temporal.open(sesion.RutaBaseTemporal);
    temporal.execute(QStringLiteral("DROP TABLE GrillaDespachos"));

    EXPECT_NO_THROW(clsComprobantes().ActualizarDescripcionDespachos(40));

    EXPECT_EQ(detalle(40, 7, "1"), "viejo 1");
    // The failure is swallowed but not lost: the caller gets no exception and has to look at the
    // error number.
    EXPECT_NE(platform::ErrorState::number(), 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, DescripcionDespachosTest, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
