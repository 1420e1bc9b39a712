/*
 * Checks that several processes saving invoices at once into one database neither repeat nor skip
 * a number nor lose a voucher. The parameterised test passes its database to the copies as
 * connection text in an environment variable, and each copy runs the disabled writer test against
 * it. Once they have ended, the parent reads the tables through its own connection and compares
 * them with the expected 200 vouchers, once on Jet and once on MySQL.
 */
#include "GrabacionFixture.h"

#include "common/SesionDeCopia.h"
#include "platform/db/Connection.h"
#include "support/CopiasSimultaneas.h"

#include <set>

using namespace grabaciontest;

namespace {

constexpr int Procesos = 8;
constexpr int ComprobantesPorProceso = 25;
const char *const VariableConexion = "TRAMVALE_GRABACION_CONEXION";

// One copy of the program saving cash invoices of one series: started by the test below as a
// copy of this binary, never on its own.
TEST(GrabacionConcurrente, DISABLED_Escritor) {
    const QString textoConexion = qEnvironmentVariable(VariableConexion);
    const int proceso = testsupport::numeroDeCopia();
    ASSERT_FALSE(textoConexion.isEmpty());
    ASSERT_GT(proceso, 0);
    platform::ScriptedDialogService dialogos;  // a question would throw: none may come
    auto conexion = consultastest::abrirSesionDeCopia(textoConexion);
    mMainTramvale::Sesion().ArmarFiltroEmpresaSucursal();
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    clsComprobantes c;
    // Session, connection and voucher object are set up before this wait, so that the saving loops
    // overlap.
    testsupport::esperarSalidaComun();
    int fallidos = 0;
    for (int i = 0; i < ComprobantesPorProceso; ++i) {
        c.Clear();
        c.Tipo = 1;
        c.setLetra(QStringLiteral("A"));
        c.Boca = 3;
        c.IdCliente = 5;
        c.IdVendedor = proceso;
        // Prices never coincide between copies, since i stays below 1000: copy 2 at i = 3 charges
        // 2003.
        c.items(c.AddItem(1, 0))->PRECIO = Currency(proceso * 1000 + i);
        // A failure is only counted, so the remaining vouchers are still tried; the check after
        // the loop then gives the parent a nonzero exit code.
        if (!grabaciontest::grabarEnCopia(c, *conexion, i)) ++fallidos;
    }
    EXPECT_EQ(fallidos, 0);
    mMainTramvale::ReiniciarSesion();
}

class GrabacionConcurrente : public GrabacionTest {
protected:
    QString textoConexion() {
        return GetParam() == Base::MySql
                   ? baseMySql->databaseText()
                   : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb")));
    }
};

TEST_P(GrabacionConcurrente, EightCopiesSavingOneSeriesGetGaplessUniqueNumbersAndLoseNoVoucher) {
    const std::vector<int> salidas =
        testsupport::correrCopiasAlMismoTiempo(QStringLiteral("GrabacionConcurrente.DISABLED_Escritor"),
                                               Procesos, {{VariableConexion, textoConexion()}});
    EXPECT_EQ(salidas, std::vector<int>(Procesos, 0));
    platform::db::Recordset rs;
    rs.open(QStringLiteral("SELECT Numero, MontoComprobante, NroInterno FROM Facturas ORDER BY Numero"),
            *conexion);
    std::set<long long> importes, ids;
    // Numbers 1, 2, 4 would fail at the third row, where 3 is expected.
    int esperado = 1;
    for (; !rs.EOF_(); rs.moveNext(), ++esperado) {
        EXPECT_EQ(rs.field(0).value().toInt(), esperado);
        // In cents; a voucher saved twice repeats its amount and leaves the set short of 200.
        importes.insert(platform::CCur(rs.field(1).value()).toDouble() * 100);
        ids.insert(rs.field(2).value().toLongLong());
    }
    EXPECT_EQ(esperado - 1, Procesos * ComprobantesPorProceso);
    EXPECT_EQ(importes.size(), size_t(Procesos * ComprobantesPorProceso));
    EXPECT_EQ(ids.size(), size_t(Procesos * ComprobantesPorProceso));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM Caja")), Procesos * ComprobantesPorProceso);
}

INSTANTIATE_TEST_SUITE_P(Bases, GrabacionConcurrente, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
