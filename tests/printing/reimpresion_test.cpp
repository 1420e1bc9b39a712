// Printing again from the voucher printer window: an invoice whose code arrived keeps its electronic
// block whatever the main window's tick, and "Imprimir solo las no impresas" finds the invoices
// whose mark says they were not printed, an empty mark among them.
#include "ImpresionFixture.h"

#include "controls/InputBox.h"
#include "printing/CodigoBarrasCAE.h"
#include "printing/CorridaImpresion.h"
#include "printing/basInterleaved2Of5.h"
#include "printing/frmImprimirfacturas.h"

#include <QCheckBox>

using namespace impresiontest;

namespace {

constexpr int kSantaFe = 3;
const QString kCae = QStringLiteral("61390000000022");

// The texts printed, without positions and fonts.
QStringList textosDe(const QStringList &registro) {
    static const QRegularExpression texto(QStringLiteral("^texto .* \"(.*)\"$"));
    QStringList t;
    for (const QString &l : registro)
        if (const auto m = texto.match(l); m.hasMatch()) t << m.captured(1);
    return t;
}

using Reimpresion = ImpresionTest;

// The demo's electronic invoice E 0002-00000007 of Santa Fe, printed by the run (the window's
// automatic mode, which follows the tick) and from the window (interactive mode).
TEST_F(Reimpresion, AnInvoiceWithItsCodePrintsItFromTheWindowWhateverTheTick) {
    sesion.SucursalActual = kSantaFe;
    sesion.ArmarFiltroEmpresaSucursal();
    const int nro = nroInterno(QStringLiteral("E"), 7);
    ASSERT_GT(nro, 0);
    const struct {
        const char *nombre;
        bool automatico, tilde;
        QString cae;
        bool bloque;
    } casos[] = {
        {"from the window, the tick off", false, false, kCae, true},
        {"from the window, the tick on", false, true, kCae, true},
        {"from the window, no code", false, false, QString(), false},
        {"from the window, a code of 13 digits", false, false, kCae.left(13), false},
        {"from the window, not all digits", false, false, kCae.left(13) + QLatin1Char('X'), false},
        {"by the run, the tick off", true, false, kCae, false},
        {"by the run, the tick on", true, true, kCae, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecutar(QStringLiteral("UPDATE Facturas SET CAE = %1, YaSeImprimio = 'N' WHERE NroInterno = %2")
                     .arg(platform::db::SqlQuote::text(c.cae))
                     .arg(nro));
        impresoras.limpiar();
        dialogos.clear();
        ParametrosImpresion p = porRango(kEpson, QStringLiteral("E"), 7, 7);
        p.sucursal = QStringLiteral("0002");
        p.filtroEmpresaSucursal = QStringLiteral(" Empresa = 1  AND Sucursal = 3 ");
        p.automatico = c.automatico;
        p.nroInterno = c.automatico ? nro : 0;
        p.electronica = c.tilde;
        CorridaImpresion().Ejecutar(p);
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
        const QStringList textos = textosDe(impresoras.registro());
        ASSERT_FALSE(textos.isEmpty()) << "the invoice printed";
        EXPECT_EQ(textos.contains(QStringLiteral("CAE Nº: ") + c.cae), c.bloque)
            << textos.join(" | ").toStdString();
        if (!c.bloque) continue;
        QString codigo = CodigoBarrasCAE::ObtenerCodigoBarras(nro);
        ASSERT_EQ(codigo.size(), 40);
        EXPECT_TRUE(codigo.contains(c.cae));
        EXPECT_TRUE(textos.contains(codigo)) << "the barcode's digits";
        EXPECT_TRUE(textos.contains(basInterleaved2Of5::CodificarI2de5(codigo, false))) << "the bars";
    }
}

// The window over the demo's A invoices of Casa Central, on the Jet file and on the MySQL server:
// all printed but 121 and 123, whose marks each case sets.
class SoloNoImpresas : public ImpresionTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        if (GetParam() && !usarMySql()) GTEST_SKIP() << "TRAMVALE_TEST_DSN no definido";
        v().SetGrupos(gruposDePrueba());
    }
    void TearDown() override {
        frmImprimirfacturas::Destruir();
        ImpresionTest::TearDown();
    }
    static frmImprimirfacturas &v() { return frmImprimirfacturas::Instancia(); }
    void marcar(int numero, const char *marca) {
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = %1 WHERE Tipo = 1 AND Letra = 'A' AND "
                                "Numero = %2 AND Empresa = 1 AND Sucursal = 2")
                     .arg(marca ? platform::db::SqlQuote::text(QLatin1String(marca)) : QStringLiteral("NULL"))
                     .arg(numero));
    }
};

TEST_P(SoloNoImpresas, TheRangeOfTheUnprintedTakesAnEmptyMarkAsNotPrinted) {
    const struct {
        const char *marca121, *marca123;  // null: no mark at all
        const char *desde, *hasta;
    } casos[] = {
        {"N", "S", "00000121", "00000121"},     {"S", "", "00000123", "00000123"},
        {"S", nullptr, "00000123", "00000123"}, {"", "N", "00000121", "00000123"},
        {"S", "S", "00000001", "00000001"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.marca121 ? c.marca121 : "NULL") + "/" +
                     (c.marca123 ? c.marca123 : "NULL"));
        ejecutar(QStringLiteral("UPDATE Facturas SET YaSeImprimio = 'S' WHERE Tipo = 1 AND Letra = 'A'"));
        marcar(121, c.marca121);
        marcar(123, c.marca123);
        v().SetTramelo(false);
        v().SetNroInterno(0);
        v().Mostrar();
        v().chkMostrarNoImpresas->click();
        // The numbers follow the letter when it is left.
        v().ibxLetra_AlSalir();
        EXPECT_EQ(v().ibxDesdeNumero->Text(), QLatin1String(c.desde));
        EXPECT_EQ(v().ibxHastaNumero->Text(), QLatin1String(c.hasta));
        v().close();
    }
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, SoloNoImpresas, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "MySql" : "Jet"; });

}  // namespace
