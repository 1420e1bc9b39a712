/*
 * Prints vouchers with the data on a MySQL server and checks both ends of a run: the lines the
 * recording printers kept, against golden files, and the rows the run left in the database. The
 * fixture switches to the server after the common setup. The last test prints nothing: it only
 * updates the fiscal printer table and counts its rows.
 */
#include "ImpresionFixture.h"

#include "platform/printer/ImpresoraGrabadora.h"
#include "printing/CorridaImpresion.h"
#include "printing/basImpresorasFiscales.h"
#include "session/mMainTramvaleIni.h"
#include "support/Golden.h"

using namespace impresiontest;

namespace {

class ImpresionMySql : public ImpresionTest {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        // GoogleTest does not run the body after a skip in SetUp, so without a server no query
        // below is tried; TearDown still runs.
        if (!usarMySql()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
    }
};

TEST_F(ImpresionMySql, TheRunPrintsAddsTheMissingKeysAndMarksTheVouchers) {
    dialogos.answer(platform::MsgAnswer::Yes);
    ParametrosImpresion p = porRango(kEpson, QStringLiteral("A"), 121, 123);
    p.idEstadoLuego = 4;
    GruposImpresion g = gruposDePrueba();
    // Replaces the first group with one that looks up a single field, LINEA19, and prints at the
    // place the lookup left in EtiquetaXY, so the lookup must come first.
    g[0] = [](ContextoImpresion &ctx) {
        std::int32_t extra;
        std::int16_t decimales, maximo;
        ctx.motor.BuscaXY(QStringLiteral("LINEA19"), extra, 1, decimales, maximo);
        ctx.motor.ImprimirTexto(ctx.motor.EtiquetaXY, maximo);
    };
    CorridaImpresion(g).Ejecutar(p);
    // One dialog for three vouchers: the Yes given above serves the whole run.
    EXPECT_EQ(dialogos.shown().size(), 1u) << dialogos.texts().join(" | ").toStdString();
    testsupport::compararConGolden(QStringLiteral("printing"), QStringLiteral("facturas_A_0001_121_a_123"),
                                   impresoras.registro());
    EXPECT_EQ(
        contar("SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND Letra = 'A' AND YaSeImprimio = 'S' AND "
               "IdEstado = 4"),
        3);
    // Three vouchers ask for the same key, so a count of 3 would mean each one added it again.
    EXPECT_EQ(
        contar("SELECT COUNT(*) FROM ComprobantesItems WHERE NroInterno = 26 AND Descripcion = 'LINEA19' AND "
               "X = 20000 AND Empresa = 1 AND Sucursal = 2"),
        1)
        << "added once, found by the next vouchers";
}

// Every field group's queries on the server give the same page as on the Jet file.
TEST_F(ImpresionMySql, LosGruposDeCamposImprimenLoMismoQueEnJet) {
    sesion.SucursalActual = 3;
    // The filter is built from the current branch, so it is rebuilt after the branch changes.
    sesion.ArmarFiltroEmpresaSucursal();
    mMainTramvale::EscribirIniLocal(QStringLiteral("FE_Cuit_V1"), QStringLiteral("20-12345678-6"));
    const struct {
        const char *letra;
        int numero;
        const char *golden;
    } casos[] = {{"A", 124, "campos_A_0002_124_iva_tipo_5"}, {"E", 7, "campos_E_0002_7_con_cae"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.golden);
        // The record grows from case to case; mid(antes) below keeps only the lines of this one.
        const auto antes = impresoras.registro().size();
        ParametrosImpresion p;
        p.automatico = true;
        p.impresora = kEpson;
        p.letra = QLatin1String(c.letra);
        p.nroInterno = nroInterno(p.letra, c.numero);
        p.electronica = true;
        p.cantidadCopias = QStringLiteral("1");
        p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 3 ");
        CorridaImpresion().Ejecutar(p);
        testsupport::compararConGolden(QStringLiteral("printing"), QLatin1String(c.golden),
                                       impresoras.registro().mid(antes));
    }
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
}

TEST_F(ImpresionMySql, TheFiscalPrinterTableIsBroughtUpToDate) {
    basImpresorasFiscales::ActualizarImpresorasFiscales();
    EXPECT_EQ(
        contar("SELECT COUNT(*) FROM ImpresorasFiscales WHERE Nombre IN ('EPSON LX-300F', 'EPSON TM-300AF', "
               "'EPSON TM-U220AF')"),
        3);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
}

}  // namespace
