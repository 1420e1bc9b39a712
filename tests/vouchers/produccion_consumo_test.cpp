/*
 * Sells a kit through clsProduccion::AgregarComprobante and checks the consumption voucher it
 * writes: header, lines, link to the sale and the stock taken out. The quantity of a component
 * comes from its formula when it has one and from its stored quantity otherwise, multiplied by the
 * kits sold. The tests find the new voucher through the link table or as the highest internal
 * number. The refusals compare photos of the three tables, so a half-written voucher would be
 * noticed.
 */
#include "ComprobantesFixture.h"
#include "EstadoBase.h"

#include "platform/runtime/Conversions.h"
#include "vouchers/clsProduccion.h"

using namespace vouchertest;
using platform::CCur;
using platform::Currency;

namespace {

// Kit 1 (code P1, no stock of its own) of three components: 2 by quantity (2 per unit), 3 and 4
// by formula (1,5 × 2 and 1.000 / 4.000 per unit), sold 4 times on invoice 50, F/V A 0001-00000123.
// An earlier consumption voucher X 0000-00000007 exists.
class ProduccionConsumo : public ComprobantesTest {
protected:
    void SetUp() override {
        ComprobantesTest::SetUp();
        if (IsSkipped()) return;
        for (int p : {1, 2, 3, 4}) producto(p, p == 1 ? "N" : "S");
        // Component 3 holds a quantity of 99 beside its formula, so using the wrong one would take
        // out 396 instead of 12. Component 4 has a formula and no quantity. The doubled apostrophe
        // is SQL escaping, so the stored name is D'Angelo.
        ejecutar(
            {"UPDATE Productos SET Armado = 'S', ArmadoTipo = '2' WHERE IdProducto = 1",
             "UPDATE Productos SET Nombre = 'Tornillo' WHERE IdProducto = 2",
             "UPDATE Productos SET Nombre = 'D''Angelo' WHERE IdProducto = 3",
             "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad) VALUES (1, 2, 2)",
             "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Cantidad, Formula) VALUES (1, "
             "3, "
             "99, '1,5 * 2')",
             "INSERT INTO ProductosArmados (ProductoID, ProductoComposicionID, Formula) VALUES (1, 4, "
             "'1.000/4.000')",
             "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente) "
             "VALUES (50, 1, 1, 1, 'A', 1, 123, 5)",
             "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES (50, "
             "1, "
             "0, 4)",
             "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero) VALUES (40, 1, "
             "1, 5, 'X', 0, 7)"});
    }
    Saldos saldos() { return medirSaldos(*conexion, {2, 3, 4}); }
    // Covers the header, the lines and the link to the sale. Productos and ProductosArmados are
    // left out, so a test may change the recipe between two photos and still compare them.
    QString foto() {
        return fotoDe(*conexion, {"Facturas", "Facturas_Articulos", "FacturasProductosArmadosEntradaSalida"});
    }

    clsProduccion produccion;
};

TEST_P(ProduccionConsumo, ASaleOfTheKitTakesEveryComponentOutByItsFormula) {
    const Saldos antes = saldos();
    ASSERT_TRUE(produccion.AgregarComprobante(50, 1, Currency(4), 2, QString(), 5));
    // The sale leads to its consumption voucher through the link row. Without one the number reads
    // as 0, and the assertion below stops the test before it looks for a header that does not
    // exist.
    const auto id =
        consultar("SELECT SalidaID FROM FacturasProductosArmadosEntradaSalida WHERE ComprobanteID = 50")
            .toInt();
    ASSERT_GT(id, 50);
    const QString cabecera = QStringLiteral("SELECT %1 FROM Facturas WHERE NroInterno = %2");
    // Number 8 follows voucher 40, which holds 7 in the series of type 5, letter X and Boca 0. The
    // end of Obs is built from the sale: its letter A, Boca 1 and number 123 give A 0001 00000123.
    for (const auto &[col, valor] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Tipo", "5"},
             {"Letra", "X"},
             {"Boca", "0"},
             {"Numero", "8"},
             {"Empresa", "1"},
             {"Sucursal", "1"},
             {"IdEstado", "-1"},
             {"Obs", "Baja Insumos  Salida/Venta Prod.Armado/KIT Prod: P1. Comp: F/V A 0001 00000123"}})
        EXPECT_EQ(consultar(cabecera.arg(QLatin1String(col)).arg(id)).toString(), QString::fromLatin1(valor))
            << col;

    // The first placeholder takes the column, the second the voucher and the third the component.
    const QString linea =
        QStringLiteral("SELECT %1 FROM Facturas_Articulos WHERE NroInterno = %2 AND IdProducto = %3");
    EXPECT_EQ(consultar(linea.arg("Detalle").arg(id).arg(2)).toString(), "Tornillo");
    // Names are read as every field is: an apostrophe arrives as "_".
    EXPECT_EQ(consultar(linea.arg("Detalle").arg(id).arg(3)).toString(), "D_Angelo");
    EXPECT_EQ(consultar(linea.arg("Detalle").arg(id).arg(4)).toString(), "");

    // Four kits take out 4 × 2 = 8, 4 × (1,5 × 2) = 12 and 4 × (1.000 / 4.000) = 1. Cash and
    // current account are part of the same comparison and must not move.
    Saldos esperados = antes;
    esperados.stock[2] -= Currency(8);
    esperados.stock[3] -= Currency(12);
    esperados.stock[4] -= Currency(1);
    EXPECT_EQ(saldos(), esperados);
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(ProduccionConsumo, TheTextNamesHowTheProductMoved) {
    // BajaStock of the product chooses between "alta" and "Salida/Venta", and the type chooses the
    // ending, such as /TAREA for 1. The type is the one passed in the call: the product keeps
    // ArmadoTipo 2 in the three cases, and yet no /KIT appears.
    const struct {
        const char *bajaStock;
        std::int16_t armadoTipo;
        const char *comienzo;
    } casos[] = {
        {"S", 0, "Baja Insumos  alta Prod.Armado Prod: P1."},
        {nullptr, 1, "Baja Insumos  alta Prod.Armado/TAREA Prod: P1."},  // empty reads as "S"
        {"N", 3, "Baja Insumos  Salida/Venta Prod.Armado Prod: P1."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.armadoTipo);
        ejecutar(
            QStringLiteral("UPDATE Productos SET BajaStock = %1 WHERE IdProducto = 1").arg(sql(c.bajaStock)));
        ASSERT_TRUE(produccion.AgregarComprobante(50, 1, Currency(1), c.armadoTipo, QString(), 5));
        // The three vouchers belong to the same sale, so the link table cannot tell them apart;
        // the highest internal number is the one just written.
        EXPECT_TRUE(
            consultar("SELECT Obs FROM Facturas WHERE NroInterno = (SELECT MAX(NroInterno) FROM Facturas)")
                .toString()
                .startsWith(QString::fromLatin1(c.comienzo)));
    }
    // A further consumption voucher for the same sale adds a link row and does not replace the
    // earlier one.
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM FacturasProductosArmadosEntradaSalida").toInt(), 3);
}

TEST_P(ProduccionConsumo, NothingIsWrittenForAProductThatIsNotAKitOrAFormulaThatFails) {
    const QString antes = foto();
    // A missing product, one without components, one not assembled (empty reads as "N").
    EXPECT_FALSE(produccion.AgregarComprobante(50, 99, Currency(1), 0, QString(), 5));
    EXPECT_FALSE(produccion.AgregarComprobante(50, 2, Currency(1), 0, QString(), 5));
    // The components of product 1 are still there, so this refusal comes from the Armado flag
    // alone.
    ejecutar("UPDATE Productos SET Armado = NULL WHERE IdProducto = 1");
    EXPECT_FALSE(produccion.AgregarComprobante(50, 1, Currency(1), 0, QString(), 5));
    // Not being a kit is answered with false and no dialog, unlike the formula error further down.
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(foto(), antes);

    // The third component's formula cannot be read: the first two lines are not left behind.
    ejecutar({"UPDATE Productos SET Armado = 'S' WHERE IdProducto = 1",
              "UPDATE ProductosArmados SET Formula = '2.5' WHERE ProductoComposicionID = 4"});
    // A point is accepted in 1.000/4.000 but not in 2.5, since the decimal sign of the formulas is
    // the comma. Components 2 and 3 can be worked out, so the photo would show their lines if they
    // had been kept.
    EXPECT_FALSE(produccion.AgregarComprobante(50, 1, Currency(4), 2, QString(), 5));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.startsWith("Formula incorrecta: 2.5"));
    EXPECT_EQ(foto(), antes);
}

TEST_P(ProduccionConsumo, ValuesReachTheFormulas) {
    ejecutar("UPDATE ProductosArmados SET Formula = 'V1*V2' WHERE ProductoComposicionID = 4");
    // The text is split at the semicolons into V1 = 1,5 and V2 = 3. The product is 4,5 per kit,
    // and two kits make 9.
    ASSERT_TRUE(produccion.AgregarComprobante(50, 1, Currency(2), 2, QStringLiteral("1,5;3;"), 5));
    EXPECT_EQ(CCur(consultar("SELECT Cantidad FROM Facturas_Articulos WHERE IdProducto = 4")), CCur("9"));
}

INSTANTIATE_TEST_SUITE_P(Bases, ProduccionConsumo, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
