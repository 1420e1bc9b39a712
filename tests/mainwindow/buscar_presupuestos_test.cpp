// The voucher search window offscreen: its request and answer, the list, the text search and sort,
// the marked set in the temporary database and the actions on it, on SQLite and on MySQL.
#include "BusquedaFixture.h"
#include "controls/InputBox.h"
#include "mainwindow/AccionesMarcados.h"
#include "mainwindow/ModeloBusqueda.h"
#include "mainwindow/ModoBusqueda.h"
#include "mainwindow/frmBuscarPresupuestos.h"
#include "platform/runtime/Clock.h"
#include "selectors/Categorias.h"
#include "selectors/EstadosComprobante.h"
#include "session/mMainTramvaleIni.h"
#include "support/AvisoRegistrado.h"
#include "support/ProgramFolderScope.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using busquedatest::BusquedaTest;
namespace MsgAnswer = platform::MsgAnswer;
using V = frmBuscarPresupuestos;

// Drives the window through its public slots and real key events while it is shown. Request and
// answer both travel through ModoBusqueda and sesion.ParametrosBusqueda, so a test reads its
// outcome there after abrir() returns.
class Ventana : public BusquedaTest {
protected:
    // The clock is fixed because the window opens with the current month as its period; which
    // vouchers the first list shows would otherwise depend on the day the tests run.
    void SetUp() override {
        BusquedaTest::SetUp();
        if (IsSkipped()) return;
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 20), QTime(10, 0)));
    }
    // The hook is removed and the window destroyed before the base closes down, since the callback
    // captures locals of the test and the window uses the session's connections. ModoBusqueda is
    // global and would otherwise pass an answer on to the next test.
    void TearDown() override {
        V::EstablecerAlMostrar(nullptr);
        V::Destruir();
        ModoBusqueda.clear();
        BusquedaTest::TearDown();
    }

    // Opens the window with the request, runs the action while it is shown and answers.
    void abrir(const QString &tipo, const QString &modo, const QString &elemento1, bool multiple,
               const std::function<void(V &)> &accion) {
        // The request must be complete before Mostrar, which consumes it: by the time the action
        // runs ModoBusqueda is already empty. The action has to close the window itself, by
        // choosing, cancelling or rejecting.
        sesion.ParametrosBusqueda[0] = tipo;
        sesion.ParametrosBusqueda[1] = elemento1;
        ModoBusqueda = modo;
        V::EstablecerAlMostrar(accion);
        V::Mostrar(multiple);
    }

    // Reads the model and not the view, so hidden columns such as NroInterno can be checked. The
    // column is found by its title because its position changes: a multiple selection puts the X
    // column in front.
    static QStringList columna(V &v, const QString &titulo) {
        ModeloBusqueda &m = v.Modelo();
        const int c = m.Titulos().indexOf(titulo);
        QStringList valores;
        for (int f = 0; f < m.rowCount(); ++f) valores << m.data(m.index(f, c)).toString();
        return valores;
    }
    // Reads the marks from the temporary database and not from the grid. "<null>" is a row
    // untouched since the table was made, while an empty text after the colon is a row that was
    // marked and then cleared.
    QStringList marcas() {
        platform::db::Recordset rs;
        rs.open("SELECT NroInterno, X FROM BuscarComprobantes", *sesion.ConexionTemporal);
        QStringList filas;
        for (; !rs.EOF_(); rs.moveNext())
            filas << rs.value("NroInterno").toString() + ":" +
                         (rs.value("X").isNull() ? QStringLiteral("<null>") : rs.value("X").toString());
        return filas;
    }
    // setChecked does not emit clicked, so the slot is called by hand. Without it the box would
    // change and the window would not react.
    static void sinPeriodo(V &v) {
        v.chkPeriodo->setChecked(false);
        v.chkPeriodo_Click();
    }
    // sendEvent delivers the key at once, so its effects can be checked on the next line without
    // running an event loop.
    static void tecla(QWidget *control, int codigo, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QKeyEvent evento(QEvent::KeyPress, codigo, mod);
        QApplication::sendEvent(control, &evento);
    }

    testsupport::ProgramFolderScope programa;
};

// The internal number comes back in ModoBusqueda and the state's name in element 10, while element
// 0, the type asked for, is cleared so that the request cannot be taken for a new one.
TEST_P(Ventana, APickAnswersItsNumberAndState) {
    abrir("11", "FacturarRemito", "1", false, [&](V &v) {
        EXPECT_EQ(v.lblTitulo->text(), "Remitos");
        EXPECT_EQ(ModoBusqueda, "");
        // The period of this month: only the November delivery note.
        EXPECT_EQ(v.ibxFecha[0]->Text(), "01/11/2026");
        EXPECT_EQ(columna(v, "NroInterno"), QStringList{"101"});
        // In a single choice NroInterno is column 0 and hidden; the answer is still taken from it.
        EXPECT_TRUE(v.grdDataGrid->isColumnHidden(0));
        EXPECT_FALSE(v.cmdFacturarSeleccionados->isVisibleTo(&v));
        EXPECT_FALSE(v.cmdModificarEstados->isVisibleTo(&v));
        EXPECT_EQ(v.lblTotalFactura->text(), "Total Comprobante = $ 1.234,50");
        EXPECT_EQ(v.lblCantItems->text(), "Cant. de Items: 2");
        v.Elegir();
    });
    EXPECT_EQ(ModoBusqueda, "101");
    EXPECT_EQ(sesion.ParametrosBusqueda[10], "Pendiente");
    EXPECT_EQ(sesion.ParametrosBusqueda[0], "");

    // Escape, "EXIT" and the close box answer nothing.
    const std::vector<std::function<void(V &)>> salidas = {
        [](V &v) { tecla(v.txtSearch, Qt::Key_Escape); },
        [](V &v) { v.Cancelar(); },
        [](V &v) { v.reject(); },
    };
    // Whichever way the user leaves, the caller sees an empty ModoBusqueda, which is how it tells
    // a cancelled search from a chosen voucher. The type is cleared as well.
    for (const auto &salir : salidas) {
        abrir("8", "", "0", false, [&](V &v) {
            EXPECT_EQ(columna(v, "Recibo"), QStringList{"00000012"});
            salir(v);
        });
        EXPECT_EQ(ModoBusqueda, "");
        EXPECT_EQ(sesion.ParametrosBusqueda[0], "");
    }
}

TEST_P(Ventana, TheFiltersTheTitleAndTheAnswerOfEachType) {
    // The three flags say which filters the window shows for the type. The last field is what
    // element 10 answers with, and it is not a state for every type: payments, type 9, answer with
    // a date.
    struct Caso {
        const char *tipo;
        const char *titulo;
        bool estados, letra, categorias;
        QString elemento10;
    };
    const std::vector<Caso> casos = {
        {"1", "Facturas de Venta", true, true, true, "Pendiente"},
        {"0", "Facturas de Compra", true, true, true, "Pendiente"},
        {"9", "Pagos Emitidos", false, true, false, "05/11/2026"},
        {"17", "Servicio Tecnico (RMA)", false, false, false, "En taller"},
        {"16", "", true, true, false, "Pendiente"},
    };
    for (const Caso &c : casos) {
        abrir(c.tipo, "", "0", false, [&](V &v) {
            EXPECT_EQ(v.lblTitulo->text(), c.titulo) << c.tipo;
            EXPECT_EQ(v.EstadosComprobante1->isVisibleTo(&v), c.estados) << c.tipo;
            EXPECT_EQ(v.ibxLetra->isVisibleTo(&v), c.letra) << c.tipo;
            EXPECT_EQ(v.Categorias1->isVisibleTo(&v), c.categorias) << c.tipo;
            // Choosing needs a current row. ASSERT leaves just this callback, so the check of
            // element 10 after it still runs for the case.
            ASSERT_GT(v.Modelo().rowCount(), 0) << c.tipo;
            v.Elegir();
        });
        EXPECT_EQ(sesion.ParametrosBusqueda[10], c.elemento10) << c.tipo;
    }
}

// One window goes through all the steps, and each step starts from the field, text and order left
// by the one before, so moving a step changes what the following ones see.
TEST_P(Ventana, SearchSortAndValidation) {
    abrir("13", "", "0", false, [&](V &v) {
        sinPeriodo(v);
        v.Buscar();
        EXPECT_EQ(columna(v, "NroInterno"), QStringList({"602", "601", "603"}));  // by date, newest first
        // A quote in the search text is a wildcard: O'Brien is searched as O_Brien.
        v.cboFields->setCurrentIndex(v.cboFields->findText("Nombre"));
        // The spaces around the text are dropped and the quote replaced, and the box itself shows
        // the result. In LIKE "_" stands for any one character, so the name with its apostrophe is
        // still found.
        v.txtSearch->setText(" O'Brien ");
        tecla(v.txtSearch, Qt::Key_Return);
        EXPECT_EQ(v.txtSearch->text(), "O_Brien");
        EXPECT_EQ(v.Modelo().rowCount(), 3);
        EXPECT_EQ(v.CampoBuscado, "cl.Nombre");
        v.txtSearch->setText("zzz");
        tecla(v.txtSearch, Qt::Key_Return);
        EXPECT_EQ(v.Modelo().rowCount(), 0);

        // "Comprobante" searches the number's leading value.
        v.cboFields->setCurrentIndex(v.cboFields->findText("Comprobante"));
        // The text is read as a number up to the dash: "0003-99" gives 3. Of 601, 602 and 603 only
        // the last contains that digit.
        v.txtSearch->setText("0003-99");
        tecla(v.txtSearch, Qt::Key_Return);
        EXPECT_EQ(columna(v, "NroInterno"), QStringList{"603"});
        EXPECT_TRUE(v.Consulta.contains("pr.Numero LIKE '%3%'"));

        // Header clicks: ascending, descending, ascending; another header starts ascending.
        v.txtSearch->clear();
        // The search text is empty by now, so the clicks sort the full list of three instead of
        // the single row found above.
        const int fecha = v.Modelo().Titulos().indexOf("Fecha");
        QStringList ordenes;
        for (int i = 0; i < 3; ++i) {
            v.grdDataGrid_HeadClick(fecha);
            ordenes << v.SentidoOrden + ":" + columna(v, "NroInterno").join(',');
        }
        // States are compared here instead of numbers, because two orders share "Pendiente" and
        // the sort says nothing about their order.
        v.grdDataGrid_HeadClick(v.Modelo().Titulos().indexOf("Estado"));
        ordenes << v.SentidoOrden + ":" + columna(v, "Estado").join(',');
        v.grdDataGrid_HeadClick(v.Modelo().Titulos().indexOf("Vencimiento"));
        ordenes << v.SentidoOrden + ":" + columna(v, "NroInterno").join(',');
        EXPECT_EQ(ordenes, QStringList({"ASC:603,601,602", "DESC:602,601,603", "ASC:603,601,602",
                                        "ASC:Aprobado,Pendiente,Pendiente", "ASC:603,601,602"}));
        // An empty search text goes back to the newest first.
        tecla(v.txtSearch, Qt::Key_Return);
        EXPECT_EQ(columna(v, "NroInterno"), QStringList({"602", "601", "603"}));

        // A bad date: its message, the focus on it, the list unchanged.
        v.chkPeriodo->setChecked(true);
        v.chkPeriodo_Click();
        // There is no day 32, and the unchanged Consulta shows that the date was refused before a
        // new statement was built, not after a failed load.
        v.ibxFecha[0]->SetText("32/01/24");
        const QString antes = v.Consulta;
        dialogos.clear();
        v.Buscar();
        EXPECT_EQ(dialogos.texts(), QStringList{"Fecha Desde Incorrecta"});
        EXPECT_EQ(v.Consulta, antes);
        EXPECT_EQ(v.Modelo().rowCount(), 3);
        // The date is valid again, with a two-digit year, so the search gets past it and stops at
        // the next check: no field is chosen in the emptied list.
        v.ibxFecha[0]->SetText("01/11/26");
        v.cboFields->clear();
        dialogos.clear();
        v.Buscar();
        EXPECT_EQ(dialogos.texts(), QStringList{"Seleccione una busqueda"});
        v.Cancelar();
    });
}

// The arrows and Home are sent to the search box, which passes them on to the list, so the user
// can move without leaving the text. Ctrl and Shift do not alter the step, and Up on the first row
// stays at 0.
TEST_P(Ventana, KeysMoveTheList) {
    abrir("13", "", "0", false, [&](V &v) {
        sinPeriodo(v);
        v.Buscar();
        ASSERT_EQ(v.Modelo().rowCount(), 3);
        v.IrPrimero();
        tecla(v.txtSearch, Qt::Key_Down);
        EXPECT_EQ(v.FilaActual(), 1);
        tecla(v.txtSearch, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(v.FilaActual(), 2);
        tecla(v.txtSearch, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(v.FilaActual(), 1);
        tecla(v.txtSearch, Qt::Key_Home);
        EXPECT_EQ(v.FilaActual(), 0);
        tecla(v.txtSearch, Qt::Key_Up);
        EXPECT_EQ(v.FilaActual(), 0);
        // Enter in the grid chooses, whereas Enter in the search box searches. Row 0 is 602, the
        // newest order.
        tecla(v.grdDataGrid, Qt::Key_Return);
    });
    EXPECT_EQ(ModoBusqueda, "602");
}

// A multiple request copies its list to BuscarComprobantes and marks rows there. Order 602, which
// the plain search of type 13 lists, is not offered in this mode, so the table holds 601 and 603.
TEST_P(Ventana, TheMarkedSetLivesInTheWorkTable) {
    abrir("13", "RemitirPedido", "0", true, [&](V &v) {
        sinPeriodo(v);
        v.Buscar();
        EXPECT_EQ(v.Modelo().Titulos().mid(0, 3), QStringList({"X", "NroInterno", "Pedido"}));
        EXPECT_TRUE(v.grdDataGrid->isColumnHidden(1));
        EXPECT_FALSE(v.grdDataGrid->isColumnHidden(0));
        EXPECT_EQ(marcas(), QStringList({"601:<null>", "603:<null>"}));
        // Only the mark can change, and only to "X" or nothing.
        ModeloBusqueda &m = v.Modelo();
        // The model is what refuses the edits, so a change by any road, delegate or code, meets
        // the same limits: another column is turned down, and so is a mark other than "X".
        EXPECT_TRUE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
        EXPECT_FALSE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
        EXPECT_FALSE(m.setData(m.index(0, 2), "999"));
        EXPECT_FALSE(m.setData(m.index(0, 0), "Z"));
        v.IrPrimero();
        // The button toggles the mark of the current row, so the row must be chosen first.
        // Clearing writes an empty text and not Null, and code that looks for marked rows has to
        // compare with "X".
        v.grdDataGrid_ButtonClick();
        EXPECT_EQ(marcas(), QStringList({"601:X", "603:<null>"}));
        v.grdDataGrid_ButtonClick();
        EXPECT_EQ(marcas(), QStringList({"601:", "603:<null>"}));
        v.chkMarcar->setChecked(true);
        v.chkMarcar_Click();
        EXPECT_EQ(marcas(), QStringList({"601:X", "603:X"}));
        EXPECT_EQ(columna(v, "X"), QStringList({"X", "X"}));
        v.chkMarcar->setChecked(false);
        v.chkMarcar_Click();
        EXPECT_EQ(marcas(), QStringList({"601:", "603:"}));
        // A new search makes the table anew.
        v.IrUltimo();
        v.grdDataGrid_ButtonClick();
        EXPECT_EQ(marcas(), QStringList({"601:", "603:X"}));
        // The table is filled again from the new list, so marks do not survive a search: 603 goes
        // from "X" back to Null.
        v.Buscar();
        EXPECT_EQ(marcas(), QStringList({"601:<null>", "603:<null>"}));
        // The family database is never written by the grid.
        EXPECT_EQ(consultar("SELECT COUNT(*) FROM Presupuestos WHERE IdEstado = 2").toInt(), 1);
        EXPECT_TRUE(v.cmdFacturarSeleccionados->isVisibleTo(&v));
        // Here the answer is the word "FacturarSeleccionados" and not a number, so the caller must
        // compare ModoBusqueda with it before reading it as a voucher.
        v.cmdFacturarSeleccionados->click();
    });
    EXPECT_EQ(ModoBusqueda, "FacturarSeleccionados");
}

TEST_P(Ventana, AnEmptyFirstListOfTheMarkedSetIsAnEmptyGridWithItsColumns) {
    // No order pending: the first list of the marked set is empty.
    ejecutar("UPDATE Presupuestos SET Siguiente = 'F1' WHERE Tipo = 13");
    // The work table takes its columns from the list even when no row comes with it. The titles
    // and the field list are therefore there, and the next search is accepted.
    abrir("13", "RemitirPedido", "0", true, [&](V &v) {
        sinPeriodo(v);
        v.Buscar();
        EXPECT_EQ(v.Modelo().Titulos().mid(0, 3), QStringList({"X", "NroInterno", "Pedido"}));
        EXPECT_EQ(v.Modelo().rowCount(), 0);
        EXPECT_TRUE(marcas().isEmpty());
        EXPECT_FALSE(v.cboFields->currentText().isEmpty());
        // A search is still taken, not refused for want of a field.
        v.Buscar();
        EXPECT_TRUE(dialogos.texts().filter("Seleccione una busqueda").isEmpty())
            << dialogos.texts().join('\n').toStdString();
        // A list that cannot be loaded is told once, with its cause.
        sesion.ConexionTemporal->close();
        // The count is taken just before the failing search, so a second message for the same
        // failure would show as antes + 2.
        const auto antes = dialogos.shown().size();
        v.Buscar();
        ASSERT_EQ(dialogos.shown().size(), antes + 1) << dialogos.texts().join('\n').toStdString();
        EXPECT_FALSE(dialogos.shown().back().text.isEmpty());
        EXPECT_EQ(dialogos.shown().back().style, platform::MsgStyle::Exclamation);
        v.reject();
    });
}

// Stands in for the printing form and records its calls. A line such as "601 x2 0 11" is the
// voucher, the copies, the third argument and then both flags as they were during the call, which
// is how the test sees flags that are reset afterwards.
class Formulario : public FormularioImpresion {
public:
    bool NoImprimirCopiaRemito() const override { return m_copia; }
    void SetNoImprimirCopiaRemito(bool valor) override { m_copia = valor; }
    bool blnOnLoad() const override { return m_carga; }
    void SetblnOnLoad(bool valor) override { m_carga = valor; }
    void ImprimirComprobante(std::int32_t nro, double copias, bool tercero) override {
        llamadas << QStringLiteral("%1 x%2 %3 %4%5")
                        .arg(nro)
                        .arg(copias)
                        .arg(int(tercero))
                        .arg(int(m_copia))
                        .arg(int(m_carga));
    }
    QStringList llamadas;

private:
    bool m_copia = false, m_carga = false;
};

// The change is written whole or not at all, and told once its transaction has ended: while each of
// its boxes is up another terminal writes a marked order at once.
TEST_P(Ventana, StateChangeOfTheMarkedOrdersInOneTransaction) {
    // Reads the states of the two marked orders from the family database. They start as "1" and
    // "2", so order 603 already has the state the test will ask for.
    const auto estados = [&] {
        QStringList s;
        for (int nro : {601, 603})
            s << consultar(QStringLiteral("SELECT IdEstado FROM Presupuestos WHERE NroInterno = %1").arg(nro))
                     .toString();
        return s;
    };
    // A second connection to the same database plays the other terminal. It must be a separate
    // one, because a write through the window's own connection would join its transaction and
    // prove nothing.
    platform::db::Connection otraTerminal;
    otraTerminal.open(GetParam() == consultastest::Base::MySql
                          ? baseMySql->databaseText()
                          : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb"))));
    const testsupport::EsperaAcotada espera(1000);
    int escrituras = 0;
    // Runs while a message box is up. If the window still held its transaction then, this write to
    // order 601 would be kept waiting or fail. The counter also numbers the text written, which
    // shows at the end which write was the last.
    const auto otraTerminalEscribe = [&](const platform::ScriptedDialogService::Shown &d) {
        ++escrituras;
        EXPECT_NO_THROW(otraTerminal.execute(
            QStringLiteral("UPDATE Presupuestos SET Obs = 'terminal %1' WHERE NroInterno = 601")
                .arg(escrituras)))
            << d.text.toStdString();
    };
    abrir("13", "RemitirPedido", "0", true, [&](V &v) {
        sinPeriodo(v);
        v.Buscar();
        v.chkMarcar->setChecked(true);
        v.chkMarcar_Click();

        dialogos.clear();
        // Without a new state the window stops before asking for confirmation.
        v.cmdModificarEstados->click();
        EXPECT_EQ(dialogos.texts(), QStringList{"Debe seleccionar un estado para modificar"});
        v.EstadoaCambiar->SetidEstado(2);
        dialogos.clear();
        dialogos.answer(MsgAnswer::No);
        v.cmdModificarEstados->click();
        EXPECT_EQ(dialogos.texts(),
                  QStringList{"¿ Confirma el cambio al estado Aprobado de los comprobantes seleccionados ?"});
        EXPECT_EQ(dialogos.shown().front().style, 292);
        // After a No both orders keep their states: 601 in 1 and 603 in 2.
        EXPECT_EQ(estados(), QStringList({"1", "2"}));

        // The new state refused for both orders: every row is tried, nothing stays, and one message
        // after the rollback names each order and its cause.
        if (GetParam() == consultastest::Base::MySql)
            ejecutar(
                "CREATE TRIGGER bloqueo BEFORE UPDATE ON Presupuestos FOR EACH ROW BEGIN IF NEW.IdEstado = 2 "
                "THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'bloqueado'; END IF; END");
        else
            ejecutar(
                "CREATE TRIGGER bloqueo BEFORE UPDATE ON Presupuestos WHEN NEW.IdEstado = 2 "
                "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
        // The trigger looks at the new state alone, so it also refuses 603, which is in state 2
        // already and is updated all the same. The other terminal's write passes, because order
        // 601 keeps state 1 while its Obs changes.
        dialogos.clear();
        dialogos.answer(MsgAnswer::Yes);
        dialogos.onShown(otraTerminalEscribe);
        v.cmdModificarEstados->click();
        // One write during the confirmation and one during the report; the second shows that the
        // rollback was over before the message appeared.
        EXPECT_EQ(escrituras, 2);
        ASSERT_EQ(dialogos.texts().size(), 2);
        // One line per refused order and a closing line. Stopping at the first refusal would leave
        // two lines instead of three.
        const QStringList lineas = dialogos.texts()[1].split("\r\n");
        ASSERT_EQ(lineas.size(), 3) << dialogos.texts()[1].toStdString();
        EXPECT_TRUE(lineas[0].startsWith("Comprobante 00000601: ")) << lineas[0].toStdString();
        EXPECT_TRUE(lineas[1].startsWith("Comprobante 00000603: ")) << lineas[1].toStdString();
        EXPECT_TRUE(lineas[0].contains("bloqueado") && lineas[1].contains("bloqueado"));
        EXPECT_EQ(lineas[2], "No se pudo terminar la operacion");
        EXPECT_EQ(dialogos.shown()[1].style, platform::MsgStyle::Exclamation);
        EXPECT_EQ(estados(), QStringList({"1", "2"}));
        // The marks survive a failed change, so the user can try again without marking the orders
        // anew.
        EXPECT_EQ(marcas(), QStringList({"601:X", "603:X"}));
        ejecutar("DROP TRIGGER bloqueo");

        dialogos.clear();
        dialogos.answer(MsgAnswer::Yes);
        v.cmdModificarEstados->click();
        // Two more boxes, the confirmation and the success message, bring the count from 2 to 4.
        EXPECT_EQ(escrituras, 4);
        EXPECT_EQ(dialogos.texts().mid(1), QStringList{"Modificación terminada con éxito"});
        // The hook is removed here so that the boxes of the following steps do not write to order
        // 601.
        dialogos.onShown({});
        EXPECT_EQ(estados(), QStringList({"2", "2"}));
        // "terminal 4" was written while the success message was up, after the commit. Any later
        // write of the window to that row's Obs would have replaced it.
        EXPECT_EQ(consultar("SELECT Obs FROM Presupuestos WHERE NroInterno = 601").toString(), "terminal 4");
        // Null and not empty: after a successful change the list was loaded again and its table
        // made anew. That is why the next step starts with nothing marked.
        EXPECT_EQ(marcas(), QStringList({"601:<null>", "603:<null>"}));

        // Nothing marked: nothing written and no success reported.
        v.EstadoaCambiar->SetidEstado(1);
        dialogos.clear();
        dialogos.answer(MsgAnswer::Yes);
        v.cmdModificarEstados->click();
        // The single text is the confirmation, which is asked before the marks are looked at.
        EXPECT_EQ(dialogos.texts().size(), 1);
        EXPECT_EQ(estados(), QStringList({"2", "2"}));

        // "Imprimir" only with a printing form, each marked voucher with the copies asked.
        EXPECT_FALSE(v.cmdImprimir->isEnabled());
        Formulario formulario;
        // Giving the window a form is what allows printing. The form is a local object that the
        // window merely points to, so it is taken away again below, before the callback ends and
        // destroys it.
        v.SetFormulario(&formulario);
        v.chkMarcar->setChecked(true);
        v.chkMarcar_Click();
        v.ibxCopiasImpresion->SetText("2");
        v.cmdImprimir->click();
        // An empty copies box counts as 0, and the form is still called for each marked voucher
        // with "x0"; what zero copies mean is left to it.
        v.ibxCopiasImpresion->SetText("");
        v.cmdImprimir->click();
        EXPECT_EQ(formulario.llamadas,
                  QStringList({"601 x2 0 11", "603 x2 0 11", "601 x0 0 11", "603 x0 0 11"}));
        // Both flags were 1 during the calls and must be false afterwards, or the form would go on
        // as if it were still printing from this window.
        EXPECT_FALSE(formulario.NoImprimirCopiaRemito());
        EXPECT_FALSE(formulario.blnOnLoad());
        v.SetFormulario(nullptr);
        v.Cancelar();
    });
}

// The choices are written before the window opens, since they are applied while it is being shown.
// "3" is a position in the field list, so inserting a field before "Cliente" would change what a
// saved configuration selects. "2" is the id of the state.
TEST_P(Ventana, TheSavedChoicesAreRestoredAtActivation) {
    mMainTramvale::EscribirIniLocal("BuscarComprobantes.ComboBusqueda", "3");
    mMainTramvale::EscribirIniLocal("BuscarComprobantes.ComboEstados", "2");
    abrir("13", "RemitirPedido", "1", false, [&](V &v) {
        EXPECT_EQ(v.cboFields->currentText(), "Cliente");
        EXPECT_EQ(v.EstadosComprobante1->idEstado(), 2);
        EXPECT_EQ(v.Modelo().rowCount(), 0);  // 603 is of October
        v.Cancelar();
    });
}

// Each column of the list is searched by what the list shows in it, whatever was typed: dates as
// "dd/mm/yyyy", the due date in the column its sort uses, and control characters (a NUL among
// them) dropped instead of cutting the statement. Remitos of branch 1: 105 of October, the others
// of November; the repair order 701 is delivered on 08/11/2026.
TEST_P(Ventana, EachColumnIsSearchedByWhatTheListShows) {
    const QChar nul(0);
    // campo is the title shown in the field list, texto what is typed into the box before any
    // cleaning, and encontrados the internal numbers in ascending order, empty when nothing may
    // match.
    struct Caso {
        const char *tipo;
        const char *campo;
        QString texto;
        QStringList encontrados;
    };
    // Dates match in part as shown text: "12/2026" finds the five due in December and "10/10" the
    // one dated 10 October. Dropping a character joins its neighbours, so "obs 1", a NUL and "05"
    // search for "obs 105". For the repair order, 08/11/2026 finds it and 05/11/2026 does not.
    const std::vector<Caso> casos = {
        {"11", "Vencimiento", "09/11/2026", {"105"}},
        {"11", "Vencimiento", "12/2026", {"101", "102", "103", "104", "107"}},
        {"11", "Fecha", "10/10", {"105"}},
        {"11", "Obs", QStringLiteral("obs 1") + nul + QStringLiteral("05"), {"105"}},
        {"11", "Obs", QStringLiteral("\tobs\x01 10") + QChar(0x7f) + QStringLiteral("7\r\n"), {"107"}},
        {"11", "Comprobante", QStringLiteral("\x02") + QStringLiteral("104"), {"104"}},
        {"11", "Comprobante", "00104", {"104"}},
        {"17", "Vencimiento", "08/11/2026", {"701"}},
        {"17", "Vencimiento", "05/11/2026", {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.campo + " " + c.texto.toStdString());
        abrir(c.tipo, "", "0", false, [&](V &v) {
            sinPeriodo(v);
            v.Buscar();
            v.cboFields->setCurrentIndex(v.cboFields->findText(QString::fromLatin1(c.campo)));
            // A title missing from the list gives -1, which would leave no field chosen and test
            // the refusal instead of the search.
            ASSERT_GE(v.cboFields->currentIndex(), 0);
            v.txtSearch->setText(c.texto);
            dialogos.clear();
            tecla(v.txtSearch, Qt::Key_Return);
            EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('\n').toStdString();
            // The numbers are sorted because this test is about which vouchers are found, not
            // their order.
            QStringList nros = columna(v, "NroInterno");
            nros.sort();
            EXPECT_EQ(nros, c.encontrados);
            // A header click keeps the search, with the same text.
            v.txtSearch->setText(c.texto);
            v.grdDataGrid_HeadClick(v.Modelo().Titulos().indexOf("Fecha"));
            EXPECT_TRUE(dialogos.texts().isEmpty()) << dialogos.texts().join('\n').toStdString();
            nros = columna(v, "NroInterno");
            nros.sort();
            EXPECT_EQ(nros, c.encontrados);
            v.Cancelar();
        });
    }
}

// A statement that names a column the tables lack is told in Spanish, with the column, on either
// engine; the grid is left empty.
TEST_P(Ventana, AnUnknownColumnIsToldInSpanish) {
    // Consulta is overwritten and CargarGrilla called directly, since Buscar would build a
    // statement of its own. The two engines word this error differently, so the equal text shows
    // that the window does the translating.
    abrir("11", "", "0", false, [&](V &v) {
        v.Consulta = "SELECT pr.NroInterno, pr.NoExiste FROM Facturas pr WHERE pr.Tipo = 11";
        dialogos.clear();
        v.CargarGrilla();
        EXPECT_EQ(dialogos.texts(), QStringList{"La columna pr.NoExiste no existe en la base de datos."});
        EXPECT_EQ(dialogos.shown().front().style, platform::MsgStyle::Exclamation);
        EXPECT_EQ(v.Modelo().rowCount(), 0);
        v.Cancelar();
    });
}

// The two figures under the list belong to the row chosen in it, and say so.
TEST_P(Ventana, TheFiguresNameTheVoucherTheyBelongTo) {
    abrir("11", "FacturarRemito", "1", false, [&](V &v) {
        sinPeriodo(v);
        v.Buscar();
        auto *elegido = v.findChild<QLabel *>("lblComprobanteActual");
        ASSERT_NE(elegido, nullptr);
        const int numero = v.Modelo().Titulos().indexOf("Comprobante");
        // Row 1 comes first so that both steps really change the current row; starting with row 0
        // could select the row that is already current and leave the label untested.
        for (int fila : {1, 0}) {
            v.grdDataGrid->setCurrentIndex(v.Modelo().index(fila, numero));
            EXPECT_EQ(elegido->text(), "Comprobante seleccionado: " +
                                           v.Modelo().data(v.Modelo().index(fila, numero)).toString());
        }
        EXPECT_EQ(v.lblCantItems->text(), "Cant. de Items: 2");
        // A search without results leaves no current row. The label and the total must be reset
        // then, or they would go on showing the figures of a voucher that is no longer listed.
        v.txtSearch->setText("zzz");
        v.cboFields->setCurrentIndex(v.cboFields->findText("Obs"));
        tecla(v.txtSearch, Qt::Key_Return);
        EXPECT_EQ(elegido->text(), "Ningún comprobante seleccionado");
        EXPECT_EQ(v.lblTotalFactura->text(), "");
        v.Cancelar();
    });
}

// The same expectations hold for both engines; a test that needs different SQL, such as the
// trigger above, asks GetParam().
INSTANTIATE_TEST_SUITE_P(Bases, Ventana,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
