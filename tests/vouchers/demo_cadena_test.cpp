#include "ComprobantesFixture.h"

#include "demo/DemoData.h"
#include "platform/runtime/Conversions.h"
#include "vouchers/basfnMontoComprobante.h"
#include "vouchers/clsDescargarCantDeComprobante.h"

using namespace vouchertest;
using platform::Currency;

namespace {

// The demo installation, in the branch of its chain: order 100 (Presupuestos 1), processed, was
// delivered in part (3 of 5) by REM R 0001-00001101 (Facturas 5), invoiced by F/V A 0001-00000001
// (Facturas 6).
class DemoCadena : public ComprobantesTest {
protected:
    void SetUp() override {
        ComprobantesTest::SetUp();
        if (IsSkipped()) return;
        demo::cargarDatosFamilia(*conexion);
        sesion.SucursalActual = 2;
    }

    QString texto(int tipo, int nro, const char *tabla) {
        QString comprobante, tablaEnlace;
        std::int32_t nroEnlace = 0;
        clsDescargarCantDeComprobante().SiguienteAnterior(tipo, nro, QString::fromLatin1(tabla), comprobante,
                                                          true, tablaEnlace, nroEnlace, true);
        return comprobante;
    }
};

TEST_P(DemoCadena, OrderDeliveredInPartAndInvoiced) {
    EXPECT_EQ(texto(1, 1, "Presupuestos"), QStringLiteral("REM R 0001-00001101;"));
    EXPECT_EQ(texto(2, 5, "Facturas"), QStringLiteral("PED X 0001-00000100"));
    EXPECT_EQ(texto(1, 5, "Facturas"), QStringLiteral("F/V A 0001-00000001;"));
    EXPECT_EQ(texto(2, 6, "Facturas"), QStringLiteral("REM R 0001-00001101"));

    clsDescargarCantDeComprobante cadena;
    EXPECT_EQ(cadena.ItemPendienteDeDescargar(13, 1, 1, 0, Currency(0), QStringLiteral("Presupuestos")),
              Currency(2));
    Currency original, pendiente;
    EXPECT_FALSE(
        cadena.ComprobanteDescargadoXCompleto(1, 13, QStringLiteral("Presupuestos"), original, pendiente));
    EXPECT_EQ(original, Currency(5));
    EXPECT_EQ(pendiente, Currency(2));
    EXPECT_TRUE(
        cadena.ComprobanteDescargadoXCompleto(5, 11, QStringLiteral("Facturas"), original, pendiente));
}

// The stored totals of the demo are worked out apart from the amounts module; recomputed from the
// lines they agree to the cent, general discounts included. Delivery notes of letter "R" belong to
// neither VAT group, so their recomputed amount is the sum of their lines, without VAT.
TEST_P(DemoCadena, RecomputedAmountsAgreeWithTheStoredTotals) {
    int comprobantes = 0;
    for (const char *tabla : {"Presupuestos", "Facturas"}) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT NroInterno, MontoComprobante, Letra FROM %1")
                    .arg(QString::fromLatin1(tabla)),
                *conexion);
        for (; !rs.EOF_(); rs.moveNext(), ++comprobantes) {
            const int nro = rs.field(0).value().toInt();
            const bool presupuesto = tabla == std::string_view("Presupuestos");
            Currency gravado, neto;
            const Currency monto = basfnMontoComprobante::fnMontoComprobante(
                nro, true, presupuesto, false, true, true, true, true, gravado, neto, true, true);
            if (rs.field(2).value().toString() == QLatin1String("R"))
                EXPECT_EQ(monto, platform::CCur(consultar(
                                     QStringLiteral("SELECT SUM(Importe) FROM Facturas_Articulos WHERE "
                                                    "NroInterno = %1")
                                         .arg(nro))))
                    << tabla << " " << nro;
            else
                EXPECT_EQ(monto, platform::CCur(rs.field(1).value())) << tabla << " " << nro;
        }
    }
    // With the three orders of Santa Fe for both destination rows.
    EXPECT_EQ(comprobantes, 33);
}

INSTANTIATE_TEST_SUITE_P(Bases, DemoCadena, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
