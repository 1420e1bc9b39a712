// The windows of the road from the main window to a generated invoice, as a user with a 1,024 x
// 768 screen sees them: the whole window on the screen, every control inside it, no caption cut,
// no control over another. With TRAMVALE_CAPTURAS naming a folder each window is left there as a
// picture to look at.
#include "VentanaFixture.h"
#include "data/SchemaInstaller.h"
#include "mainwindow/ModeloBusqueda.h"
#include "mainwindow/frmBuscarPresupuestos.h"
#include "support/GeometriaVentana.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

using ventanatest::VentanaTest;
using V = frmBuscarPresupuestos;

// The screen less the title bar and a taskbar.
constexpr int kAnchoPantalla = 1024, kAltoUtil = 768 - 60;

void comprobarVentana(QWidget &ventana, const QString &nombre) {
    testsupport::MostrarEnPantalla(ventana);
    testsupport::CapturarVentana(ventana, nombre);
    EXPECT_LE(ventana.width(), kAnchoPantalla) << nombre.toStdString();
    EXPECT_LE(ventana.height(), kAltoUtil) << nombre.toStdString();
    const QStringList problemas = testsupport::ProblemasDeGeometria(ventana);
    EXPECT_TRUE(problemas.isEmpty()) << nombre.toStdString() << ":\n" << problemas.join('\n').toStdString();
}

class Pantalla : public VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        // The search lists the vouchers through the temporary database.
        sesion.RutaBaseTemporal = dir.file(QStringLiteral("Temporal.mdb"));
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        sesion.ConexionTemporal = std::make_shared<platform::db::Connection>();
        sesion.ConexionTemporal->open(schema::jetConnectionText(sesion.RutaBaseTemporal));
    }
    void TearDown() override {
        sesion.ConexionTemporal.reset();
        V::EstablecerAlMostrar(nullptr);
        V::Destruir();
        VentanaTest::TearDown();
    }
};

TEST_F(Pantalla, TheMainWindowWithAnOrderChosenFitsTheScreen) {
    frmMain &v = cargar();
    pedidoAFacturaA(v);
    ASSERT_FALSE(v.lblCliente->text().isEmpty());
    comprobarVentana(v, QStringLiteral("frmMain"));
    // With two destination rows and the options that show more controls.
    v.ElegirItem(v.cboTipoDestino[1], v.cboTipoDestino[1]->findData(1));
    v.ElegirItem(v.cboDestinoEmp[1], v.cboDestinoEmp[1]->findData(1));
    v.Marcar(v.chkDescuento, true);
    comprobarVentana(v, QStringLiteral("frmMain_dos_filas"));
}

TEST_F(Pantalla, TheSearchWindowOfTheOrdersFitsTheScreen) {
    frmMain &v = cargar();
    origen(v, 1, 2, 13);
    bool mostrada = false;
    V::EstablecerAlMostrar([&](V &ventana) {
        mostrada = true;
        ventana.chkPeriodo->setChecked(false);
        ventana.chkPeriodo_Click();
        ventana.Buscar();
        // It opens maximized: on a 1,024 x 768 screen, the whole screen less the taskbar. The
        // offscreen screen of the tests is another size.
        ventana.setWindowState(Qt::WindowNoState);
        ventana.resize(kAnchoPantalla, kAltoUtil);
        comprobarVentana(ventana, QStringLiteral("frmBuscarPresupuestos"));
        ventana.hide();
    });
    v.cmdBuscarComp->click();
    EXPECT_TRUE(mostrada);
}

TEST_F(Pantalla, EveryControlOfTheMainWindowCarriesItsName) {
    frmMain &v = cargar();
    for (const char *nombre :
         {"cboEmpresa", "cboSucursal", "cboTipoComp", "ibxNroComprobante", "cmdBuscarComp", "ibxFecha",
          "chkElectronica", "cmdComenzar2", "cmdGuardarConf", "cmdSalir", "cboDirecciones",
          "cboTipoDestino(0)", "cboDestinoEmp(1)", "ibxDestinoLetra(0)", "ibxItemsPorCom(1)",
          "cboMediodePago(0)", "StatusBar1"})
        EXPECT_NE(v.findChild<QWidget *>(QLatin1String(nombre)), nullptr) << nombre;
    EXPECT_EQ(v.findChild<QComboBox *>(QStringLiteral("cboTipoComp")), v.cboTipoComp);
    EXPECT_EQ(v.findChild<QWidget *>(QStringLiteral("cboDestinoEmp(1)")), v.cboDestinoEmp[1]);
    // The delivery addresses have a caption, shown and hidden with the list.
    auto *domicilio = v.findChild<QLabel *>(QStringLiteral("lblDirecciones"));
    ASSERT_NE(domicilio, nullptr);
    EXPECT_EQ(domicilio->buddy(), v.cboDirecciones);
    for (const bool visible : {false, true, false}) {
        v.cboDirecciones->setVisible(visible);
        EXPECT_EQ(domicilio->isHidden(), !visible);
    }
}

}  // namespace
