/*
 * Drives the filter window that the main window opens for grouped orders, and checks what the
 * user's choice leaves behind. Each test passes elegir a callback that works on the open window
 * and closes it; what can be seen only in the window is checked inside the callback, and the
 * results after elegir returns. Those results are the eight texts held by FiltroSeleccionGlobal,
 * two saved options and the analysis fields of the main window. Answers to questions are queued
 * before the click that asks them.
 */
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

using Elementos = FiltroSeleccionGlobal::Elementos;
namespace MsgAnswer = platform::MsgAnswer;
const QString CrLf = QStringLiteral("\r\n");

// The main window on the demo's orders of Casa Central, grouped per customer, without grouping by
// code; "Seleccionar Comprobantes" runs `enVentana` while the filter window is open.
class FiltroAgrupado : public ventanatest::VentanaTest {
protected:
    void SetUp() override {
        VentanaTest::SetUp();
        v = &cargar();
        v->ibxAgruparLenCod->SetText("0");
        origen(*v, 1, 2, 13);
        v->OptVarios->click();
    }
    // The callback is registered first, because the click opens the window and runs it. The
    // callbacks here end by accepting, cancelling or rejecting the window.
    void elegir(const std::function<void(frmFacturarRemitosGlobal_Filtro &)> &enVentana) {
        v->EstablecerAlAbrirFiltro(enVentana);
        v->cmdGrupal->click();
    }
    static void noviembre(frmFacturarRemitosGlobal_Filtro &f) {
        f.mskFecha[0]->SetText("01/11/2026");
        f.mskFecha[1]->SetText("30/11/2026");
    }
    // Takes the number the user types, such as 1001, not the IdCliente. SetText only fills the
    // box; AlSalir does what leaving it does, looking the customer up, showing the name or
    // reporting that it does not exist.
    static void cliente(frmFacturarRemitosGlobal_Filtro &f, const QString &numero) {
        f.ibxCliente->SetText(numero);
        f.ibxCliente->AlSalir();
    }
    // Adds a pending order of company 1, branch 2, with letter X. The empty Siguiente is what
    // makes it pending, since invoicing writes the invoice there. The NroInterno must not be in
    // use in the demo.
    void pedido(int nroInterno, int numero, int cliente, const char *fecha) {
        ejecutar(
            QStringLiteral("INSERT INTO Presupuestos (NroInterno, Tipo, Letra, Numero, Empresa, Sucursal, "
                           "IdCliente, IdVendedor, Fecha, Siguiente, IdEstado, Anulada) VALUES (%1, 13, 'X', "
                           "%2, 1, 2, %3, 1, '%4', '', 1, 'N')")
                .arg(nroInterno)
                .arg(numero)
                .arg(cliente)
                .arg(QString::fromLatin1(fecha)));
    }
    frmMain *v = nullptr;
};

TEST_F(FiltroAgrupado, AcceptedAfterTheListTheChoiceReachesTheMainWindow) {
    // Two orders of the same customer inside the date range. Only NroInterno 50, number 98, is
    // given the value "/" below, so 99 must be missing from the list while 98 and the demo's 101
    // appear.
    pedido(50, 98, 1, "2026-11-25");
    pedido(51, 99, 1, "2026-11-26");
    ejecutar(
        "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) "
        "VALUES (7, 'COMPROBANTES', 50, 0, '/')");
    // Without this flag the checks in the callback would pass unnoticed if the window never
    // opened.
    bool visto = false;
    elegir([&](frmFacturarRemitosGlobal_Filtro &f) {
        visto = true;
        EXPECT_EQ(f.windowTitle(), "Selección de Comprobantes");
        // Outside the analysis and the duplicate mode a customer is required, so the option for
        // all of them is disabled.
        EXPECT_FALSE(f.optClientes[0]->isEnabled());
        EXPECT_TRUE(f.optClientes[1]->isChecked());
        EXPECT_EQ(f.ibxNumeros[0]->Text(), "0");
        EXPECT_EQ(f.ibxNumeros[1]->Text(), "99999999");
        EXPECT_EQ(ventanatest::Items(f.cboCampos),
                  QStringList({"Todos=-1", "COMO=7", "Orden de compra del cliente=5"}));
        // isHidden tells whether the list itself was hidden, whatever the state of the window
        // around it.
        EXPECT_TRUE(f.cboValorCampo->isHidden());
        noviembre(f);
        cliente(f, "1001");
        EXPECT_EQ(f.lblCliente->text(), "Almacén Don Tito S.R.L.");
        f.cboCampos->setCurrentIndex(1);
        // Called by hand after the index is set in code. It shows the list of values with none
        // selected, so the test has to pick "/" itself.
        f.cboCampos_Click();
        EXPECT_FALSE(f.cboValorCampo->isHidden());
        EXPECT_EQ(f.cboValorCampo->currentIndex(), -1);
        f.cboValorCampo->setCurrentIndex(f.cboValorCampo->findText("/"));
        dialogos.answer(MsgAnswer::Yes);
        f.cmdBotones[0]->click();
        EXPECT_TRUE(f.Aceptada());
    });
    ASSERT_TRUE(visto);
    // The customer's pending orders of the range that hold the value, by number.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "COMPROBANTES A PROCESAR" + CrLf + "X - 00000098" + CrLf +
                                            "X - 00000101" + CrLf + CrLf + "¿Continuar?");
    EXPECT_EQ(dialogos.shown()[0].style, 68);
    // The first text is the customer's IdCliente, 1, although 1001 was typed. The last two are the
    // field, 7 for COMO, and the value looked for.
    EXPECT_EQ(FiltroSeleccionGlobal::Leer(),
              (Elementos{"1", "01/11/2026", "30/11/2026", "0", "99999999", "", "7", "/"}));
    EXPECT_EQ(opcion("PC_ULTIMOESTADOSELECCIONVARIOS"), "0");
    EXPECT_EQ(opcion("BuscarComprobantes.ComboEstados"), "0");
    // A customer was chosen, yet this stays at -1 because the analysis is off; the dates are
    // handed over all the same.
    EXPECT_EQ(v->IdClienteAnalisis, -1);
    EXPECT_EQ(v->FechaDesdeAnalisis, "01/11/2026");
    EXPECT_EQ(v->FechaHastaAnalisis, "30/11/2026");
    EXPECT_TRUE(v->chkUnoDeCada->isEnabled());
    EXPECT_FALSE(v->chkUnoDeCada->isChecked());
}

TEST_F(FiltroAgrupado, DeclinedOrCancelledNothingIsChosen) {
    // An earlier choice must not survive a window closed without acceptance.
    FiltroSeleccionGlobal::Escribir({"1", "01/11/2026", "30/11/2026", "0", "99999999", "", "-1", ""});
    v->EstadosFiltro->SetidEstado(1);
    elegir([&](frmFacturarRemitosGlobal_Filtro &f) {
        // The state of the main window's filter, whatever was saved.
        EXPECT_EQ(f.EstadosComprobante1->idEstado(), 1);
        noviembre(f);
        cliente(f, "1001");
        // No sends the user back to the filter: the window is not accepted and still has to be
        // closed, here by reject.
        dialogos.answer(MsgAnswer::No);
        f.cmdBotones[0]->click();
        EXPECT_FALSE(f.Aceptada());
        f.reject();  // the close box
    });
    EXPECT_EQ(dialogos.texts(),
              QStringList{"COMPROBANTES A PROCESAR" + CrLf + "X - 00000101" + CrLf + CrLf + "¿Continuar?"});
    EXPECT_EQ(FiltroSeleccionGlobal::Leer(), Elementos{});
    // The close box leaves this option unwritten, which reads as "<falta>"; after the second
    // button, further down, it holds "1".
    EXPECT_EQ(opcion("PC_ULTIMOESTADOSELECCIONVARIOS"), "<falta>");
    EXPECT_EQ(opcion("BuscarComprobantes.ComboEstados"), "1");
    EXPECT_EQ(v->IdClienteAnalisis, -1);

    dialogos.clear();
    elegir([](frmFacturarRemitosGlobal_Filtro &f) { f.cmdBotones[1]->click(); });
    EXPECT_TRUE(dialogos.shown().empty());
    EXPECT_EQ(FiltroSeleccionGlobal::Leer(), Elementos{});
    EXPECT_EQ(opcion("PC_ULTIMOESTADOSELECCIONVARIOS"), "1");
    EXPECT_FALSE(v->chkUnoDeCada->isChecked());
}

TEST_F(FiltroAgrupado, EachInvalidFieldIsNamedAndTheWindowStaysOpen) {
    // Each case spoils one field of a form that is otherwise valid, for example with 31 February
    // as the end date or "9x" as a number. The case that changes nothing relies on the customer
    // being left empty.
    const struct {
        std::function<void(frmFacturarRemitosGlobal_Filtro &)> cambio;
        const char *mensaje;
    } casos[] = {
        {[](frmFacturarRemitosGlobal_Filtro &f) { f.mskFecha[0]->SetText(""); }, "Ingrese una fecha válida"},
        {[](frmFacturarRemitosGlobal_Filtro &f) { f.mskFecha[1]->SetText("31/02/26"); },
         "Ingrese una fecha válida"},
        {[](frmFacturarRemitosGlobal_Filtro &f) { f.ibxNumeros[0]->SetText(""); },
         "Ingrese un número válido"},
        {[](frmFacturarRemitosGlobal_Filtro &f) { f.ibxNumeros[1]->SetText("9x"); },
         "Ingrese un número válido"},
        {[](frmFacturarRemitosGlobal_Filtro &) {}, "Ingrese un cliente válido"},
        // A customer validated and then erased names no customer.
        {[](frmFacturarRemitosGlobal_Filtro &f) {
             // The second call must also drop the customer found by the first; otherwise the
             // erased box would still pass as 1001.
             cliente(f, "1001");
             cliente(f, "");
         },
         "Ingrese un cliente válido"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.mensaje);
        dialogos.clear();
        elegir([&](frmFacturarRemitosGlobal_Filtro &f) {
            noviembre(f);
            // The cases about the customer start with that box empty; the others need a valid
            // customer so that theirs is the only fault.
            if (QString::fromUtf8(caso.mensaje) != "Ingrese un cliente válido") cliente(f, "1001");
            caso.cambio(f);
            f.cmdBotones[0]->click();
            EXPECT_FALSE(f.Aceptada());
            // Exactly one message, compared as a whole list, so a second complaint would fail the
            // case.
            EXPECT_EQ(dialogos.texts(), QStringList{QString::fromUtf8(caso.mensaje)});
            f.reject();
        });
        EXPECT_EQ(FiltroSeleccionGlobal::Leer(), Elementos{});
    }

    // A customer number that does not exist.
    dialogos.clear();
    // The complaint comes on leaving the box, before any attempt to accept, and both the tag and
    // the name are left blank.
    elegir([&](frmFacturarRemitosGlobal_Filtro &f) {
        cliente(f, "9999");
        EXPECT_EQ(frmMain::Tag(f.ibxCliente), "");
        EXPECT_EQ(f.lblCliente->text(), "");
        f.reject();
    });
    EXPECT_EQ(dialogos.texts(), QStringList{"Cliente Inexistente"});
}

TEST_F(FiltroAgrupado, AllCustomersInTheAnalysisOrTheDuplicateMode) {
    v->chkAnalisis->click();
    elegir([&](frmFacturarRemitosGlobal_Filtro &f) {
        EXPECT_TRUE(f.optClientes[0]->isEnabled());
        noviembre(f);
        // Choosing all customers disables the customer box, so no number is needed to accept.
        f.optClientes[0]->click();
        EXPECT_FALSE(f.ibxCliente->Enabled());
        // Rows found in the analysis: no list, no question.
        f.cmdBotones[0]->click();
    });
    EXPECT_TRUE(dialogos.shown().empty());
    // "0" stands for all customers here and in IdClienteAnalisis, as opposed to -1 when there is
    // no analysis.
    EXPECT_EQ(FiltroSeleccionGlobal::Leer()[0], "0");
    EXPECT_EQ(v->IdClienteAnalisis, 0);
    // With all customers the box is ticked and locked; choosing a single customer, as the next
    // opening does, unlocks it.
    EXPECT_TRUE(v->chkUnoDeCada->isChecked());
    EXPECT_FALSE(v->chkUnoDeCada->isEnabled());

    // The analysis ignores the customer in the listing but keeps it for the credit notes.
    elegir([&](frmFacturarRemitosGlobal_Filtro &f) {
        noviembre(f);
        cliente(f, "1003");
        f.cmdBotones[0]->click();
    });
    // 1003 was typed and the IdCliente, 3, is what arrives.
    EXPECT_EQ(v->IdClienteAnalisis, 3);
    EXPECT_TRUE(v->chkUnoDeCada->isEnabled());

    // A second click turns the analysis off, so the option for all customers is enabled below by
    // the duplicate mode alone.
    v->chkAnalisis->click();
    v->Elegir(v->optTipoComprobante[1]);
    dialogos.clear();
    elegir([&](frmFacturarRemitosGlobal_Filtro &f) {
        EXPECT_TRUE(f.optClientes[0]->isEnabled());
        noviembre(f);
        f.optClientes[0]->click();
        // Without the analysis the list and its question come back. Its order is by number and not
        // by letter: X 10 stands between A 1 and A 121.
        dialogos.answer(MsgAnswer::Yes);
        f.cmdBotones[0]->click();
    });
    // The duplicate mode works on invoices: the pending invoices of Casa Central, of every customer,
    // by number.
    EXPECT_EQ(dialogos.texts(),
              QStringList{"COMPROBANTES A PROCESAR" + CrLf + "A - 00000001" + CrLf + "X - 00000010" + CrLf +
                          "A - 00000121" + CrLf + "A - 00000122" + CrLf + "A - 00000123" + CrLf +
                          "A - 00009001" + CrLf + "X - 00009001" + CrLf + "A - 00009002" + CrLf +
                          "A - 00009003" + CrLf + CrLf + "¿Continuar?"});
    // Back to -1 from the 3 of the previous opening, so a customer left by the analysis does not
    // linger.
    EXPECT_EQ(v->IdClienteAnalisis, -1);

    // Nothing found: the question, and Yes accepts the filter all the same.
    dialogos.clear();
    // noviembre is not called here, so the search uses the dates the window opens with and finds
    // nothing.
    elegir([&](frmFacturarRemitosGlobal_Filtro &f) {
        f.optClientes[0]->click();
        dialogos.answer(MsgAnswer::Yes);
        f.cmdBotones[0]->click();
    });
    EXPECT_EQ(dialogos.texts(),
              QStringList{"No se encontraron comprobantes para procesar" + CrLf + CrLf + "¿Continuar?"});
    // The filter is stored although the list was empty, because the user answered Yes.
    EXPECT_EQ(FiltroSeleccionGlobal::Leer()[0], "0");
}

}  // namespace
