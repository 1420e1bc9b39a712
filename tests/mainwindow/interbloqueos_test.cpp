/*
 * Checks how a choice in one control of the main window fills, hides, locks or clears others, and
 * how the origin company and branch reach the session. The fixture loads the window before each
 * test. The tests then act through the window's own helpers or through real clicks, and read the
 * widgets back. Inside a test the steps build on the state the earlier ones left, so their order
 * matters.
 */
#include "VentanaFixture.h"
#include "controls/InputBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using ventanatest::Items;

class Interbloqueos : public ventanatest::VentanaTest {
protected:
    // The base set-up has to run before the window is loaded. cargar() returns a reference, kept
    // as a pointer because it is known only here, after the fixture is constructed.
    void SetUp() override {
        VentanaTest::SetUp();
        v = &cargar();
    }
    frmMain *v = nullptr;
};

TEST_F(Interbloqueos, TheTwoDestinationRulesStayComplementary) {
    // Each case picks an index in one row and gives the text expected in both. Index 0 is ">", 1
    // is "=" and 2 is "<", so picking 2 in row 1 shows "<" there and must turn row 0 to ">".
    const struct {
        int fila, indice;
        const char *fila0, *fila1;
    } casos[] = {{0, 0, ">", "<"}, {1, 1, "=", "="}, {1, 2, ">", "<"}, {0, 2, "<", ">"}, {0, 1, "=", "="}};
    for (const auto &caso : casos) {
        v->ElegirItem(v->cboDiferencia[caso.fila], caso.indice);
        EXPECT_EQ(v->cboDiferencia[0]->currentText(), caso.fila0) << caso.fila << caso.indice;
        EXPECT_EQ(v->cboDiferencia[1]->currentText(), caso.fila1) << caso.fila << caso.indice;
    }
    // The user's pick runs the same reaction.
    v->cboDiferencia[1]->setCurrentIndex(0);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the test sends
    // the signal itself. Row 1 now holds ">", which makes row 0 "<".
    Q_EMIT v->cboDiferencia[1]->activated(0);
    EXPECT_EQ(v->cboDiferencia[0]->currentText(), "<");
}

TEST_F(Interbloqueos, TheOriginCompanyMovesTheBranchesAndTheCurrentCompany) {
    v->ElegirItem(v->cboEmpresa, 0);
    // Items() gives each entry as text=data. Choosing the company also selects its first branch,
    // so 2 becomes the current branch without a further pick.
    EXPECT_EQ(Items(v->cboSucursal), QStringList({"Casa Central Rosario=2", "Sucursal Santa Fe=3"}));
    EXPECT_EQ(sesion.EmpresaActual, 1);
    EXPECT_EQ(sesion.SucursalActual, 2);
    EXPECT_EQ(sesion.FiltroEmpresaSucursal, " Empresa = 1 AND Sucursal = 2 ");
    v->ElegirItem(v->cboSucursal, 1);
    EXPECT_EQ(sesion.FiltroEmpresaSucursal, " Empresa = 1 AND Sucursal = 3 ");

    // A destination company refills its own row only.
    v->ElegirItem(v->cboDestinoEmp[1], 1);
    EXPECT_EQ(Items(v->cboDestinoSuc[1]), QStringList({"Mendoza Centro=5", "San Rafael=6"}));
    EXPECT_EQ(Items(v->cboDestinoSuc[0]).size(), 2);
    EXPECT_EQ(sesion.EmpresaActual, 1);

    // A company with no branches gets one placeholder entry with the value -1. That value is
    // selected and goes into the session and the filter like a real branch. The form is loaded
    // again so that the company list includes the new row.
    ejecutar("INSERT INTO Empresas (CodEmpresa, Nombre, Referencia) VALUES (7, 'Sin sucursales S.A.', 0)");
    v->Form_Load();
    v->ElegirItem(v->cboEmpresa, v->cboEmpresa->findData(7));
    EXPECT_EQ(Items(v->cboSucursal), QStringList({"(No Existen Sucursales)=-1"}));
    EXPECT_EQ(v->cboSucursal->currentIndex(), 0);
    EXPECT_EQ(sesion.SucursalActual, -1);
    EXPECT_EQ(sesion.FiltroEmpresaSucursal, " Empresa = 7 AND Sucursal = -1 ");
}

TEST_F(Interbloqueos, ChoosingTheOriginTypeEmptiesTheNumber) {
    // The number is filled in first, so that there is something for the change of type to remove.
    v->ibxNroComprobante->SetText("101");
    v->ElegirItem(v->cboTipoComp, 1);
    EXPECT_EQ(v->ibxNroComprobante->Text(), "");
}

TEST_F(Interbloqueos, TheBillingAnalysisLocksWhatItCannotUseAndUncheckingUnlocksIt) {
    // Both values differ from what the analysis leaves behind, 6 against 0 and a chosen option
    // against a cleared one, so the checks below see a real change.
    v->ibxAgruparLenCod->SetText("6");
    v->Elegir(v->optTipoComprobante[1]);
    v->chkAnalisis->click();
    EXPECT_TRUE(v->OptVarios->isChecked());
    // isHidden() reads the widget's own flag, so the result does not depend on the window being on
    // screen.
    EXPECT_TRUE(v->chkRevisarArt->isHidden());
    EXPECT_TRUE(v->ibxAgruparLenCod->isHidden());
    EXPECT_EQ(v->ibxAgruparLenCod->Text(), "0");
    EXPECT_TRUE(v->chkUnComprobante->isChecked());
    EXPECT_FALSE(v->chkUnComprobante->isEnabled());
    EXPECT_TRUE(v->cboTipoDestino[1]->isHidden());
    EXPECT_FALSE(v->optUno->isEnabled());
    EXPECT_FALSE(v->optTipoComprobante[1]->isEnabled());
    EXPECT_FALSE(v->optTipoComprobante[1]->isChecked());
    EXPECT_EQ(v->cmdComenzar2->text(), "Informe");
    EXPECT_TRUE(v->cmdComenzar2->styleSheet().contains("#ff8080"));

    // Unchecking gives back access but not the earlier choices: the single-voucher box stays
    // checked and OptVarios stays selected.
    v->chkAnalisis->click();
    EXPECT_FALSE(v->chkRevisarArt->isHidden());
    EXPECT_FALSE(v->ibxAgruparLenCod->isHidden());
    EXPECT_TRUE(v->chkUnComprobante->isEnabled());
    EXPECT_TRUE(v->chkUnComprobante->isChecked());
    EXPECT_TRUE(v->optUno->isEnabled());
    EXPECT_TRUE(v->optTipoComprobante[1]->isEnabled());
    EXPECT_TRUE(v->OptVarios->isChecked());
    EXPECT_EQ(v->cmdComenzar2->text(), "C&rear Comprobantes");
    EXPECT_TRUE(v->cmdComenzar2->styleSheet().isEmpty());

    // The review before creating and the analysis hide each other.
    v->chkRevisarArt->click();
    EXPECT_TRUE(v->chkAnalisis->isHidden());
    v->chkRevisarArt->click();
    EXPECT_FALSE(v->chkAnalisis->isHidden());
}

TEST_F(Interbloqueos, OptionsThatExcludeOrHideOthers) {
    v->chkDescuento->click();
    EXPECT_FALSE(v->ibxDtoGral->isHidden());
    // Hiding the discount box must also reset its value, so the 12 typed here has to read 0
    // afterwards.
    v->ibxDtoGral->SetText("12");
    v->chkDescuento->click();
    EXPECT_TRUE(v->ibxDtoGral->isHidden());
    EXPECT_EQ(v->ibxDtoGral->Text(), "0");

    // "Afecta Stock" cannot be changed by the user, but the stock exit unchecks it.
    EXPECT_FALSE(v->chkAfectaStock->isEnabled());
    v->chkGenerarSalida->click();
    EXPECT_FALSE(v->chkAfectaStock->isChecked());
    // A click has no effect on a disabled box, so the mark is set from code. The exclusion has to
    // work in this direction too.
    v->Marcar(v->chkAfectaStock, true);
    EXPECT_FALSE(v->chkGenerarSalida->isChecked());

    v->chkUnComprobante->click();
    // The list is the whole second row plus row 0's own rule, which goes away while row 0's
    // destination type stays.
    for (QWidget *fila1 : std::initializer_list<QWidget *>{
             v->cboTipoDestino[1], v->cboDestinoEmp[1], v->cboDestinoSuc[1], v->ibxDestinoLetra[1],
             v->cboDiferencia[1], v->ibxItemsPorCom[1], v->ibxDestinoBoca[1], v->cboMediodePago[1],
             v->Label11, v->cboDiferencia[0]})
        EXPECT_TRUE(fila1->isHidden());
    EXPECT_FALSE(v->cboTipoDestino[0]->isHidden());
    v->chkUnComprobante->click();
    EXPECT_FALSE(v->cboDestinoEmp[1]->isHidden());
    EXPECT_FALSE(v->cboDiferencia[0]->isHidden());
    // The cash-register column stays hidden while several registers are not in use.
    EXPECT_TRUE(v->cboNroCaja[1]->isHidden());

    // chkUnoDeCada is disabled under the other generation mode, where a click would do nothing, so
    // this mode is chosen first.
    v->Elegir(v->optTipoComprobante[1]);
    v->chkUnoDeCada->click();
    EXPECT_TRUE(v->ibxVendedor->isHidden());
    EXPECT_TRUE(v->cmdFind[0]->isHidden());
    v->chkUnoDeCada->click();
    EXPECT_FALSE(v->cmdFind[0]->isHidden());

    // Of the two notes the one marked last wins, whichever order they are marked in.
    v->Marcar(v->chkNotaCredito, true);
    v->Marcar(v->chkNotaDebito, true);
    EXPECT_FALSE(v->chkNotaCredito->isChecked());
    v->Marcar(v->chkNotaCredito, true);
    EXPECT_FALSE(v->chkNotaDebito->isChecked());
}

TEST_F(Interbloqueos, OriginModeAndGenerationMode) {
    v->OptVarios->click();
    EXPECT_TRUE(v->ibxNroComprobante->isHidden());
    EXPECT_TRUE(v->ibxFiltroLetra->isHidden());
    EXPECT_TRUE(v->cmdBuscarComp->isHidden());
    EXPECT_FALSE(v->cmdGrupal->isHidden());
    v->optUno->click();
    EXPECT_FALSE(v->ibxNroComprobante->isHidden());
    EXPECT_TRUE(v->cmdGrupal->isHidden());

    v->ElegirItem(v->cboTipoComp, 0);
    // This mode sets the type to "Factura" and locks it, and it forces a single voucher.
    v->optTipoComprobante[1]->click();
    EXPECT_EQ(v->cboTipoComp->currentText(), "Factura");
    EXPECT_FALSE(v->cboTipoComp->isEnabled());
    EXPECT_TRUE(v->chkUnComprobante->isChecked());
    EXPECT_FALSE(v->chkUnComprobante->isEnabled());
    for (QWidget *duplica : std::initializer_list<QWidget *>{v->chkUnoDeCada, v->chkDuplicaComp_Porc})
        EXPECT_TRUE(duplica->isEnabled());
    EXPECT_TRUE(v->ibxDuplicaComp_Porc->Enabled());
    // Checked while it is enabled, to show that going back to the first mode disables the box
    // without clearing it. Code that reads the check must therefore not take it as proof that the
    // option is available.
    v->chkDuplicaComp_Porc->click();
    v->optTipoComprobante[0]->click();
    EXPECT_TRUE(v->cboTipoComp->isEnabled());
    EXPECT_TRUE(v->chkUnComprobante->isEnabled());
    EXPECT_FALSE(v->chkUnoDeCada->isEnabled());
    EXPECT_FALSE(v->chkDuplicaComp_Porc->isEnabled());
    EXPECT_TRUE(v->chkDuplicaComp_Porc->isChecked());
    EXPECT_FALSE(v->ibxDuplicaComp_Porc->Enabled());
}

TEST_F(Interbloqueos, LetterBoxesHoldCapitals) {
    // A destination letter is not trimmed: a space stays.
    v->ibxDestinoLetra[0]->SetText(" ");
    v->ibxDestinoLetra[0]->AlSalir();
    EXPECT_EQ(v->ibxDestinoLetra[0]->Text(), " ");
    v->ibxDestinoLetra[1]->SetText("x");
    v->ibxDestinoLetra[1]->AlSalir();
    EXPECT_EQ(v->ibxDestinoLetra[1]->Text(), "X");
    // The filter letter is trimmed, so the same single space that stays in a destination box ends
    // up empty here.
    v->ibxFiltroLetra->SetText(" ");
    v->ibxFiltroLetra->AlSalir();
    EXPECT_EQ(v->ibxFiltroLetra->Text(), "");
    v->ibxFiltroLetra->SetText("b");
    v->ibxFiltroLetra->AlSalir();
    EXPECT_EQ(v->ibxFiltroLetra->Text(), "B");
    // Spaces go at both ends and the letter becomes a capital, while the slash is kept: " r/ "
    // gives "R/".
    v->ibxLetraTic->SetText(" r/ ");
    v->ibxLetraTic->AlSalir();
    EXPECT_EQ(v->ibxLetraTic->Text(), "R/");
}

}  // namespace
