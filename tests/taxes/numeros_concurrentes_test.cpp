// Eight copies of the program recording withholdings at once: every call records its row, and no
// certificate number is given twice, on either database.
#include "RetencionesFixture.h"

#include "common/SesionDeCopia.h"
#include "support/CopiasSimultaneas.h"
#include "taxes/clsRetencionGanancias.h"
#include "taxes/clsRetencionIIBB.h"

#include <set>

using namespace impuestostest;
using consultastest::Base;

namespace {

constexpr int Procesos = 8;
constexpr int PorProceso = 25;
const char *const VariableConexion = "TRAMVALE_RETENCIONES_CONEXION";

// One copy recording income-tax and gross-income-tax withholdings of payments of its own, each
// call on its own as the payment window makes it. Started by the test below, never on its own.
TEST(NumerosConcurrentes, DISABLED_Retenedor) {
    platform::ScriptedDialogService dialogos;  // a question would throw: none may come
    auto conexion = consultastest::abrirSesionDeCopiaDelEntorno(VariableConexion);
    ASSERT_TRUE(conexion);
    const int proceso = testsupport::numeroDeCopia();
    clsRetencionGanancias ganancias;
    ganancias.setFecha(QDateTime(QDate(2026, 11, 25), QTime(0, 0)));
    ganancias.setIdProveedor(50);
    ganancias.CargarVariablesRetencion();
    clsRetencionIIBB iibb;
    testsupport::esperarSalidaComun();
    for (int i = 0; i < PorProceso; ++i) {
        const std::int32_t pago = proceso * 1000 + i;
        EXPECT_GT(ganancias.GrabarRetencion(Currency(i + 1), pago), 0)
            << pago << ": " << platform::ErrorState::description().toStdString();
        EXPECT_GT(iibb.GrabarRetencion(QVariant(pago), i + 1, 1), 0)
            << pago << ": " << platform::ErrorState::description().toStdString();
    }
    EXPECT_TRUE(dialogos.shown().empty());
    mMainTramvale::ReiniciarSesion();
}

class NumerosConcurrentes : public RetencionesTest {
protected:
    QString textoConexion() {
        return consultastest::textoConexionDeLaPrueba(GetParam(), baseMySql.get(), dir);
    }
    // One row a payment of every copy, its amount as written, and the numbers 1 to 200 each once.
    void comprobar(const char *tabla, const char *numero, const char *importe) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("SELECT %1, IdCobroPago, %2 FROM %3 WHERE Empresa = 1 AND Sucursal = 1")
                    .arg(QLatin1String(numero), QLatin1String(importe), QLatin1String(tabla)),
                *conexion);
        std::set<long long> numeros, pagos;
        for (; !rs.EOF_(); rs.moveNext()) {
            numeros.insert(rs.field(0).value().toLongLong());
            const int pago = rs.field(1).value().toInt();
            pagos.insert(pago);
            EXPECT_EQ(platform::CCur(rs.field(2).value()), Currency(pago % 1000 + 1)) << tabla << " " << pago;
        }
        EXPECT_EQ(rs.recordCount(), Procesos * PorProceso) << tabla;
        EXPECT_EQ(pagos.size(), size_t(Procesos * PorProceso)) << tabla;
        ASSERT_EQ(numeros.size(), size_t(Procesos * PorProceso)) << tabla << ": a number given twice";
        EXPECT_EQ(*numeros.begin(), 1) << tabla;
        EXPECT_EQ(*numeros.rbegin(), Procesos * PorProceso) << tabla;
    }
};

TEST_P(NumerosConcurrentes, EightCopiesRecordEveryWithholdingUnderANumberOfItsOwn) {
    const std::vector<int> salidas =
        testsupport::correrCopiasAlMismoTiempo(QStringLiteral("NumerosConcurrentes.DISABLED_Retenedor"),
                                               Procesos, {{VariableConexion, textoConexion()}});
    EXPECT_EQ(salidas, std::vector<int>(Procesos, 0));
    comprobar("RETEN_ARCHIVO", "NumRet", "Importe");
    comprobar("Retenciones_IIBB", "NroRetencion", "Monto");
}

INSTANTIATE_TEST_SUITE_P(Bases, NumerosConcurrentes, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
