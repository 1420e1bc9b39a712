// A family database whose name is nearly as long as a server allows still numbers vouchers, cheques
// and withholding certificates: every lock the program names for the server fits the 64 characters
// MySQL takes (MariaDB takes more, so the names are measured on the server, not refused by it).
#include "GrabacionFixture.h"

#include "accounts/clsCheques.h"
#include "data/BloqueoNombrado.h"
#include "data/IndicesAlDia.h"
#include "taxes/clsRetencionGanancias.h"
#include "taxes/clsRetencionIIBB.h"

#include <QSet>

using namespace grabaciontest;

namespace {

constexpr int LargoBase = 60;

class NombresDeBloqueo : public GrabacionTest {
protected:
    NombresDeBloqueo() { largoNombreBase = LargoBase; }
    void SetUp() override {
        GrabacionTest::SetUp();
        if (IsSkipped()) return;
        data::BloqueoNombrado::observar([this](const QString &expresion) { expresiones.insert(expresion); });
    }
    void TearDown() override {
        data::BloqueoNombrado::observar(nullptr);
        GrabacionTest::TearDown();
    }

    QSet<QString> expresiones;
};

TEST_P(NombresDeBloqueo, ADatabaseOfASixtyCharacterNameSavesVouchersChequesAndCertificates) {
    ASSERT_EQ(baseMySql->name().size(), LargoBase);
    data::PonerIndicesAlDia(*conexion);

    auto factura = comprobante({100});
    ArgumentosGrabacion deFactura;
    const std::int32_t nroFactura = grabar(*factura, deFactura);
    auto pedido = comprobante({100});
    pedido->Tipo = 13;
    ArgumentosGrabacion dePedido;
    dePedido.blnPresupuesto = true;
    const std::int32_t nroPedido = grabar(*pedido, dePedido);
    clsCheques cheques;
    const std::int32_t cheque = cheques.CrearChequePropio(
        QStringLiteral("00001"), QDateTime(QDate(2024, 3, 10), QTime(0, 0)), 11, Currency(250), 0, 2, 6, 5);
    clsRetencionIIBB iibb;
    const std::int32_t certificadoIibb = iibb.GrabarRetencion(QVariant(500), 10, 1);
    clsRetencionGanancias ganancias;
    ganancias.setFecha(QDateTime(QDate(2024, 3, 10), QTime(0, 0)));
    ganancias.setIdProveedor(5);
    const std::int32_t certificadoGanancias = ganancias.GrabarRetencion(Currency(20), 500);

    const std::string error = platform::ErrorState::description().toStdString();
    EXPECT_GT(nroFactura, 0) << error;
    EXPECT_GT(nroPedido, 0) << error;
    EXPECT_EQ(cheque, 1) << error;
    EXPECT_EQ(certificadoIibb, 1) << error;
    EXPECT_GT(certificadoGanancias, 0) << error;
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE Numero = 1")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Presupuestos WHERE Numero = 1")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM RETEN_ARCHIVO WHERE NumRet = 1")), 1);
    EXPECT_TRUE(dialogos.shown().empty());

    // Each name as this database's server sees it.
    QSet<QString> nombres;
    for (const QString &expresion : std::as_const(expresiones)) {
        const QString nombre = consultar(QStringLiteral("SELECT ") + expresion).toString();
        EXPECT_FALSE(nombre.isEmpty()) << expresion.toStdString();
        EXPECT_LE(nombre.size(), 64) << nombre.toStdString();
        nombres.insert(nombre.section(QLatin1Char('.'), 1));
    }
    for (const char *tomado :
         {"Tramvale.Indices", "Tramvale.Numeracion.Facturas", "Tramvale.Numeracion.Presupuestos",
          "Numeracion.RegistroCheques", "Numeracion.Retenciones_IIBB", "Numeracion.RETEN_ARCHIVO"})
        EXPECT_TRUE(nombres.contains(QLatin1String(tomado))) << tomado;
}

// A Jet file takes no lock by name.
INSTANTIATE_TEST_SUITE_P(Bases, NombresDeBloqueo, ::testing::Values(Base::MySql), nombreBase);

}  // namespace
