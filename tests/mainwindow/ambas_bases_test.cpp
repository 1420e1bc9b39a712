// The statements the main window and the grouped filter send, on SQLite and on the MySQL test
// server, over the demo.
#include "VentanaFixture.h"
#include "controls/InputBox.h"
#include "mainwindow/FiltroSeleccionGlobal.h"
#include "mainwindow/frmFacturarRemitosGlobal_Filtro.h"
#include "selectors/EstadosComprobante.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using consultastest::Base;
using ventanatest::Items;
namespace MsgAnswer = platform::MsgAnswer;
const QString CrLf = QStringLiteral("\r\n");

// Runs on both engines with the demo data already loaded by the base SetUp, so the tests here
// write their options first and then ask for the window.
class VentanaEnBase : public ventanatest::VentanaAmbasBases {
protected:
    // Loads the window with the code-length box of the grouping at "0". Options must be written
    // with opcion() before this call: the branch and destination lists are already settled when it
    // returns.
    frmMain &ventana() {
        frmMain &v = cargar();
        v.ibxAgruparLenCod->SetText("0");
        return v;
    }
    // Looks a voucher up by number in company 1. Setting the text does not move the focus, so
    // AlSalir is called by hand to run what leaving the box would run.
    void buscar(frmMain &v, int sucursal, int tipo, const QString &numero) {
        origen(v, 1, sucursal, tipo);
        v.ibxNroComprobante->SetText(numero);
        v.ibxNroComprobante->AlSalir();
    }
};

// Stored branch 3 must come back as "Sucursal Santa Fe", and stored destination company 4 must
// fill the first row's branch list with its own two, 5 and 6.
TEST_P(VentanaEnBase, TheListsAndTheStoredOptions) {
    opcion("PF_Empresa", "1");
    opcion("PF_Sucursal", "3");
    opcion("PF_DestEmp0", "4");
    frmMain &v = ventana();
    EXPECT_EQ(Items(v.cboEmpresa),
              QStringList({"Distribuidora del Litoral S.A.=1", "Ferretería Los Andes S.R.L.=4"}));
    EXPECT_EQ(v.cboSucursal->currentText(), "Sucursal Santa Fe");
    EXPECT_EQ(Items(v.cboDestinoSuc[0]), QStringList({"Mendoza Centro=5", "San Rafael=6"}));
    EXPECT_EQ(Items(v.cboNroCaja[0]), QStringList({"0="}));
    EXPECT_TRUE(v.VerificarParametros());
    EXPECT_TRUE(dialogos.shown().empty());
}

// A found voucher leaves its internal number in the box's Tag; a failed lookup empties the Tag, so
// no earlier order stays chosen behind the new text.
TEST_P(VentanaEnBase, TheOriginByNumberItsSellerAndAddresses) {
    frmMain &v = ventana();
    v.ibxFiltroLetra->SetText("X");
    v.EstadosFiltro->SetidEstado(1);
    buscar(v, 2, 13, "101");
    EXPECT_EQ(frmMain::Tag(v.ibxNroComprobante).toInt(), nroInterno("Presupuestos", 13, 1, 2, 101));
    EXPECT_EQ(v.lblCliente->text(), "Almacén Don Tito S.R.L.");
    EXPECT_EQ(v.lblVendedor->text(), "Julián Benítez");
    EXPECT_EQ(Items(v.cboDirecciones),
              QStringList({"Av. Pellegrini 2250=", "=", "Depósito: Av. Francia 1850, Rosario=",
                           "Sucursal Funes: Hipólito Yrigoyen 2100, Funes="}));
    v.ibxFiltroLetra->SetText("'");
    buscar(v, 2, 13, "101");
    EXPECT_EQ(frmMain::Tag(v.ibxNroComprobante), "");
    EXPECT_EQ(dialogos.texts(), QStringList{"El Comprobante no existe. Verifique Numero, Letra y Estado\n"
                                            "Letra: el Pedido 101 tiene letra X; se buscó con letra '."});
    // Quotes in the seller box must be taken as part of the value: no seller matches, the Tag
    // stays empty and no database error is raised.
    v.ibxVendedor->SetText("2' OR '1'='1");
    v.CargarVendedor();
    EXPECT_EQ(frmMain::Tag(v.ibxVendedor), "");
    EXPECT_FALSE(platform::ErrorState::isSet());
}

// The callback and the answer to the confirmation are both set before the click that needs them,
// because the filter is filled in and accepted while cmdGrupal's click is still running.
TEST_P(VentanaEnBase, TheGroupedChoiceAndItsCategory) {
    opcion("PF_Comodin", "COMO");
    frmMain &v = ventana();
    v.Chkusarcomo->click();
    origen(v, 1, 3, 11);
    v.OptVarios->click();
    v.EstablecerAlAbrirFiltro([&](frmFacturarRemitosGlobal_Filtro &f) {
        f.mskFecha[0]->SetText("01/11/2026");
        f.mskFecha[1]->SetText("30/11/2026");
        f.ibxCliente->SetText("1001");
        f.ibxCliente->AlSalir();
        f.cboCampos->setCurrentIndex(f.cboCampos->findText("COMO"));
        f.cboCampos_Click();
        // "/", "A", "X" and the "R/" of an order of Santa Fe.
        EXPECT_EQ(f.cboValorCampo->count(), 4);
        f.cboValorCampo->setCurrentIndex(f.cboValorCampo->findText("/"));
        dialogos.answer(MsgAnswer::Yes);
        f.cmdBotones[0]->click();
    });
    v.cmdGrupal->click();
    EXPECT_EQ(dialogos.texts(),
              QStringList{"COMPROBANTES A PROCESAR" + CrLf + "R - 00001201" + CrLf + CrLf + "¿Continuar?"});
    EXPECT_EQ(FiltroSeleccionGlobal::Leer()[0], "1");
    EXPECT_EQ(v.CategoriaOrigen, "M");
    EXPECT_EQ(v.ibxDestinoLetra[1]->Text(), "X");

    // All customers: the two delivery notes differ, and Yes keeps the first one's category.
    dialogos.clear();
    dialogos.answer(MsgAnswer::Yes);
    // Replaces the stored filter by hand: the first element goes from "1" to "0" and the customer
    // range becomes 0 to 99999999, so both delivery notes of the period enter the category check.
    FiltroSeleccionGlobal::Escribir({"0", "01/11/2026", "30/11/2026", "0", "99999999", "", "-1", ""});
    v.AplicarCategoriaOrigen();
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(v.CategoriaOrigen, "M");
    EXPECT_EQ(v.ibxVendedor->Text(), "2");
}

// Customer 1 gives "A" and customer 2 gives "B", while 7 gives an empty text instead of a default
// letter.
TEST_P(VentanaEnBase, TheLetterOfEachCustomer) {
    frmMain &v = ventana();
    origen(v, 1, 2, 13);
    VentanaGeneracion &generacion = v;
    EXPECT_EQ(generacion.letraSegunCliente(1), "A");
    EXPECT_EQ(generacion.letraSegunCliente(2), "B");
    EXPECT_EQ(generacion.letraSegunCliente(7), "");
}

// Each test runs once per engine; the MySQL run is skipped in SetUp when its test server is not
// available.
INSTANTIATE_TEST_SUITE_P(Bases, VentanaEnBase, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
