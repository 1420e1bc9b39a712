// Eight copies of the program recording withholdings at once: every call records its row, and no
// certificate number is given twice, on either database.
#include "RetencionesFixture.h"

#include "accounts/CopiasConcurrentes.h"
#include "taxes/clsRetencionGanancias.h"
#include "taxes/clsRetencionIIBB.h"

using namespace impuestostest;
using consultastest::Base;

namespace {

constexpr int Procesos = 8;
constexpr int PorProceso = 25;
const char *const VariableConexion = "TRAMVALE_RETENCIONES_CONEXION";

// One copy recording income-tax and gross-income-tax withholdings of payments of its own, each
// call on its own as the payment window makes it. Started by the test below, never on its own.
TEST(NumerosConcurrentes, DISABLED_Retenedor) {
    cuentastest::CopiaDePrueba copia(VariableConexion);
    ASSERT_TRUE(copia.conexion);
    clsRetencionGanancias ganancias;
    ganancias.setFecha(QDateTime(QDate(2026, 11, 25), QTime(0, 0)));
    ganancias.setIdProveedor(50);
    ganancias.CargarVariablesRetencion();
    clsRetencionIIBB iibb;
    testsupport::esperarSalidaComun();
    for (int i = 0; i < PorProceso; ++i) {
        const std::int32_t pago = copia.proceso * 1000 + i;
        EXPECT_GT(ganancias.GrabarRetencion(Currency(i + 1), pago), 0)
            << pago << ": " << platform::ErrorState::description().toStdString();
        EXPECT_GT(iibb.GrabarRetencion(QVariant(pago), i + 1, 1), 0)
            << pago << ": " << platform::ErrorState::description().toStdString();
    }
}

class NumerosConcurrentes : public cuentastest::CopiasSobreLaBase<RetencionesTest> {
protected:
    // One row a payment of every copy, its amount as written, and the numbers 1 to 200 each once.
    void comprobar(const char *tabla, const char *numero, const char *importe) {
        const std::set<long long> numeros = comprobarFilas(
            QStringLiteral("SELECT %1, IdCobroPago, %2 FROM %3 WHERE Empresa = 1 AND Sucursal = 1")
                .arg(QLatin1String(numero), QLatin1String(importe), QLatin1String(tabla)),
            Procesos * PorProceso, tabla);
        ASSERT_FALSE(numeros.empty()) << tabla;
        EXPECT_EQ(*numeros.begin(), 1) << tabla;
        EXPECT_EQ(*numeros.rbegin(), Procesos * PorProceso) << tabla;
    }
};

TEST_P(NumerosConcurrentes, EightCopiesRecordEveryWithholdingUnderANumberOfItsOwn) {
    correrCopias("NumerosConcurrentes.DISABLED_Retenedor", Procesos, VariableConexion);
    comprobar("RETEN_ARCHIVO", "NumRet", "Importe");
    comprobar("Retenciones_IIBB", "NroRetencion", "Monto");
}

INSTANTIATE_TEST_SUITE_P(Bases, NumerosConcurrentes, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
