/*
 * Checks IIBB withholding whose rate depends on the product's category, on both Jet and MySQL. The
 * tests go upwards in layers: the rates by category and sub-category, the tax added up over a
 * voucher's grid, the amount for a withholding code, and the window that shows that amount. The
 * window's answer travels through slot 1 of the session's ParametrosBusqueda array, as text with a
 * decimal comma.
 */
#include "ImpuestosFixture.h"

#include "controls/InputBox.h"
#include "taxes/GrillaComprobante.h"
#include "taxes/MontoRetencionIIBB.h"
#include "taxes/clsRetencionIIBB.h"
#include "taxes/frmRetencionIIBB.h"

#include <QLineEdit>
#include <vector>

using namespace impuestostest;
using consultastest::Base;

namespace {

// Columns: product id, amount, VAT rate; row 0 is the heading.
class Grilla : public GrillaComprobante {
public:
    // Puts the heading in as row 0, so the given lines start at row 1 and Rows() counts one more
    // than the lines passed.
    explicit Grilla(std::vector<std::vector<QString>> lineas) : m_filas(std::move(lineas)) {
        m_filas.insert(m_filas.begin(), {"Producto", "Importe", "IVA"});
    }
    int Rows() const override { return static_cast<int>(m_filas.size()); }
    QString TextMatrix(int fila, int columna) const override {
        return m_filas.at(static_cast<size_t>(fila)).at(static_cast<size_t>(columna));
    }

private:
    std::vector<std::vector<QString>> m_filas;
};

class Rubros : public ImpuestosTest {
protected:
    Currency porRubro(const Grilla &g, const char *letra, const char *descuento = "0",
                      const char *recargo = "0") {
        return retencion.CalcularPorcentajePorRubroSobreGrilla(12, letra, &g, 0, 1, 2, cur(descuento),
                                                               cur(recargo));
    }
    clsRetencionIIBB retencion;
};

TEST_P(Rubros, RatesByCategoryAndSubCategory) {
    EXPECT_EQ(retencion.ObtenerPorcentajePorRubro(12, 4, 9), Currency(5));
    // An unknown sub-category gets 0 and does not fall back on the category's rate; asking with
    // sub-category 0 is what gives 3 %.
    EXPECT_EQ(retencion.ObtenerPorcentajePorRubro(12, 4, 8), Currency(0));
    EXPECT_EQ(retencion.ObtenerPorcentajePorRubro(12, 4, 0), Currency(3));
    EXPECT_EQ(retencion.ObtenerPorcentajePorRubro(12, 5, 0), Currency(0));
    // The first call adds a rate and the second replaces an existing one, so the table ends with
    // three rows, not four.
    retencion.GrabarPorcentajePorRubro(12, 5, 0, cur("2,5"));
    retencion.GrabarPorcentajePorRubro(12, 4, 9, cur("6"));
    EXPECT_EQ(retencion.ObtenerPorcentajePorRubro(12, 5, 0), cur("2,5"));
    EXPECT_EQ(retencion.ObtenerPorcentajePorRubro(12, 4, 9), Currency(6));
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM RetencionesIIBB_Rubros").toInt(), 3);
    EXPECT_TRUE(retencion.EsRetencionPorRubro(12));
    EXPECT_FALSE(retencion.EsRetencionPorRubro(10));
    EXPECT_FALSE(retencion.EsRetencionPorRubro(11));
    EXPECT_FALSE(retencion.EsRetencionPorRubro(99));
    EXPECT_TRUE(dialogos.shown().empty());
}

// The last three lines have ids that are blank, zero or not numeric, and add nothing. Letter B
// takes the VAT out first, 121 / 1,21 = 100, while A, in either case, and an empty letter use the
// amount as it stands.
TEST_P(Rubros, VoucherTaxByCategoryOverTheGrid) {
    // Product 7 at 5 %, product 8 (no sub-category) at its category's first rate, 3 %.
    const Grilla g(
        {{"7", "121", "21"}, {"8", "200", "0"}, {"", "999", "21"}, {"0", "999", "21"}, {"x7", "999", "21"}});
    EXPECT_EQ(porRubro(g, "B"), Currency(11));  // 100 × 5 % + 200 × 3 %
    EXPECT_EQ(porRubro(g, "A"), cur("12,05"));  // 121 × 5 % + 200 × 3 %
    EXPECT_EQ(porRubro(g, "a"), cur("12,05"));
    EXPECT_EQ(porRubro(g, ""), cur("12,05"));
    // Ten per cent of 12,05 is 1,205, which counts as 1,21; the surcharge below adds the same
    // figure and gives 13,26.
    EXPECT_EQ(porRubro(g, "A", "10"), cur("10,84"));  // 12,05 less 1,21
    EXPECT_EQ(porRubro(g, "A", "0", "10"), cur("13,26"));
    EXPECT_EQ(retencion.CalcularPorcentajePorRubroSobreGrilla(12, "A", nullptr, 0, 1, 2, {}, {}),
              Currency(0));
    // A cell that is no number counts 0; a failing query ends it with 0.
    EXPECT_EQ(porRubro(Grilla({{"7", "mucho", "21"}}), "A"), Currency(0));
    ejecutar("DROP TABLE RetencionesIIBB_Rubros");
    EXPECT_EQ(porRubro(g, "A"), Currency(0));
    // The failed query leaves no error behind, so a caller sees just a tax of 0.
    EXPECT_FALSE(platform::ErrorState::isSet());
}

TEST_P(Rubros, AmountOfAWithholdingCode) {
    MontoRetencionIIBB monto;
    monto.MontoFactura = cur("617");
    EXPECT_EQ(monto.CalcularMonto("10"), cur("12,34"));
    // Porcentaje is rewritten by each calculation, so it has to be read before the next code is
    // worked out.
    EXPECT_EQ(monto.Porcentaje, Currency(2));
    EXPECT_EQ(monto.CalcularMonto("11"), cur("6,17"));  // no rate: 1 %
    EXPECT_EQ(monto.Porcentaje, Currency(1));
    EXPECT_EQ(monto.CalcularMonto("99"), Currency(0));
    EXPECT_EQ(monto.Porcentaje, Currency(0));
    EXPECT_EQ(monto.CalcularMonto("12"), Currency(0));  // by category, no grid
    const Grilla g({{"7", "100", "21"}});
    // The object holds only a pointer to the grid, which must outlive the calculation. With it,
    // code 12 gives 5 % of the line's 100, and MontoFactura's 617 plays no part. The trailing
    // space in the code is tolerated.
    monto.MSFlexGrid = &g;
    monto.MSFlexGrid_colImporte = 1;
    monto.MSFlexGrid_colIVA = 2;
    monto.LetraFactura = "A";
    EXPECT_EQ(monto.CalcularMonto("12 "), Currency(5));
}

TEST_P(Rubros, AmountWindowAnswersThroughTheSharedArray) {
    auto &respuesta = sesion.ParametrosBusqueda[1];
    // A blank amount is answered as "0"; below, the thousands point and the trailing zero are
    // dropped, and text that is no number throws.
    MontoRetencionIIBB::Aceptar("  ");
    EXPECT_EQ(respuesta, "0");
    MontoRetencionIIBB::Aceptar("1.234,50");
    EXPECT_EQ(respuesta, "1234,5");
    EXPECT_THROW(MontoRetencionIIBB::Aceptar("doce"), platform::VbError);

    frmRetencionIIBB ventana;
    // Datos must be filled before Cargar, which copies it into the controls and works out the
    // amount.
    ventana.Datos.MontoFactura = cur("617");
    ventana.Datos.CodReten = 10;
    ventana.Datos.Fecha = QDateTime(QDate(2026, 11, 20), QTime(0, 0));
    ventana.Cargar();
    EXPECT_EQ(ventana.txtMonto->Text(), "12,34");
    EXPECT_EQ(ventana.medFecha->text(), "20/11/2026");
    EXPECT_EQ(ventana.txtCodRet->text(), "10");
    ventana.txtCodRet->setText("11");
    // Computes again from the code now typed in the box, 11, rather than the 10 it was loaded
    // with: 1 % of 617.
    ventana.ActualizarMonto();
    EXPECT_EQ(ventana.txtMonto->Text(), "6,17");
    // Button 0 accepts the amount shown; button 1 cancels, which is answered as "0".
    ventana.cmdBotones_Click(0);
    EXPECT_EQ(respuesta, "6,17");
    ventana.cmdBotones_Click(1);
    EXPECT_EQ(respuesta, "0");

    frmRetencionIIBB automatica;
    // In automatic mode the code box is hidden and the amount starts blank, so accepting it
    // untouched answers "0".
    automatica.Datos.RetencionAutomatica = true;
    automatica.Cargar();
    EXPECT_TRUE(automatica.txtCodRet->isHidden());
    EXPECT_EQ(automatica.windowTitle(), "Retencion IIBB - Pcia. Bs.As.");
    EXPECT_EQ(automatica.txtMonto->Text(), "");
    automatica.cmdBotones_Click(0);
    EXPECT_EQ(respuesta, "0");
}

INSTANTIATE_TEST_SUITE_P(Bases, Rubros, ::testing::Values(Base::Jet, Base::MySql), consultastest::nombreBase);

}  // namespace
