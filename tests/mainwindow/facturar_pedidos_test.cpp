// The batch invoicing of orders from the main window over the demo: the marked orders of the
// multi-select search, one run each. The generation run is replaced by a recorder of what each
// run receives, on SQLite and on MySQL.
#include "VentanaFixture.h"
#include "controls/InputBox.h"
#include "controls/Teclado.h"
#include "data/SchemaInstaller.h"
#include "mainwindow/ModeloBusqueda.h"
#include "mainwindow/frmBuscarPresupuestos.h"
#include "platform/runtime/Clock.h"
#include "support/GeometriaVentana.h"
#include "support/Raton.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace {

namespace MsgAnswer = platform::MsgAnswer;
using V = frmBuscarPresupuestos;

// SetUp leaves the main window on the demo's orders with a recorder standing in for the
// generation. A test first hands alBuscar what the user does in the search, then clicks
// cmdBuscarComp: the search window opens, runs that action, and the main window makes its runs,
// which end up in corridas.
class FacturarPedidos : public ventanatest::VentanaAmbasBases {
protected:
    void SetUp() override {
        VentanaAmbasBases::SetUp();
        // A skip raised in the base SetUp returns here rather than ending this method, so without
        // this check the window would be loaded on a fixture that is not ready.
        if (IsSkipped()) return;
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 25), QTime(9, 0)));
        sesion.RutaBaseTemporal = dir.file(QStringLiteral("Temporal.mdb"));
        // The file has to exist before the connection below opens it.
        schema::createTemporalTemplate(sesion.RutaBaseTemporal);
        sesion.ConexionTemporal = std::make_shared<platform::db::Connection>();
        sesion.ConexionTemporal->open(schema::jetConnectionText(sesion.RutaBaseTemporal));
        v = &cargar();
        v->ibxAgruparLenCod->SetText("0");
        // Company 1, branch 2 and type 13, the same key the tests use to look orders up in
        // Presupuestos.
        origen(*v, 1, 2, 13);
        for (InputBox *items : v->ibxItemsPorCom) items->SetText("20");
        // Each run adds one line: number, letter, the Numero found through the tag, and the panel
        // text. The tag holds a NroInterno, so "103|X|103|..." shows that the number on screen and
        // the tag name the same order. A tag that is empty or zero gives 0 without a query.
        v->EstablecerCorrida([this](const ValoresVentanaPrincipal &valores, VentanaGeneracion &ventana) {
            corridas << valores.ibxNroComprobante + "|" + valores.ibxFiltroLetra + "|" +
                            QString::number(valores.ibxNroComprobanteTag.toInt() == 0
                                                ? 0
                                                : numeroDe(valores.ibxNroComprobanteTag.toInt())) +
                            "|" + v->PanelText(2);
            // The values and the panel are read before this call, so the line holds what the run
            // received and not what the clearing leaves.
            ventana.LimpiarPantalla();
        });
    }
    void TearDown() override {
        // The hook is static and its lambda holds this fixture, so it has to be dropped before the
        // fixture goes away.
        V::EstablecerAlMostrar(nullptr);
        V::Destruir();
        VentanaAmbasBases::TearDown();
    }
    int numeroDe(int nroInterno) {
        return consultar(
                   QStringLiteral("SELECT Numero FROM Presupuestos WHERE NroInterno = %1").arg(nroInterno))
            .toInt();
    }
    // The search as the user leaves it: every pending order of the branch listed, the action run.
    void alBuscar(const std::function<void(V &)> &accion) {
        // Nothing opens yet: the action runs at the later click on cmdBuscarComp. It is captured
        // by copy because the caller's function object may be a temporary that is gone by then.
        V::EstablecerAlMostrar([&, accion](V &ventana) {
            // The orders' own list: the pending ones, under "Pedido".
            pedido = QStringList{sesion.ParametrosBusqueda[0]} + ventana.Modelo().Titulos().mid(2, 1);
            // setChecked does not emit clicked, so the handler is called by hand, and before
            // Buscar so that the listing is made without the period.
            ventana.chkPeriodo->setChecked(false);
            ventana.chkPeriodo_Click();
            ventana.Buscar();
            accion(ventana);
        });
    }
    // Ticks the box and calls its handler by hand, since setChecked alone would not emit clicked
    // and the rows would stay unmarked.
    static void marcarTodos(V &ventana) {
        ventana.chkMarcar->setChecked(true);
        ventana.chkMarcar_Click();
    }

    frmMain *v = nullptr;
    QStringList corridas;
    // The type searched and the title of the third column, taken before the action runs; for
    // orders {"13", "Pedido"}.
    QStringList pedido;
};

TEST_P(FacturarPedidos, ThreeMarkedOrdersOneRunEachWithTheirOwnLetter) {
    // A letter none of the orders has: the X in each run can then come from the order alone.
    v->ibxFiltroLetra->SetText("P");
    alBuscar([&](V &ventana) {
        EXPECT_EQ(ventana.Modelo().rowCount(), 3);
        marcarTodos(ventana);
        // The answer is queued before the click because the question is asked and answered inside
        // it.
        dialogos.answer(MsgAnswer::Yes);
        ventana.cmdFacturarSeleccionados->click();
    });
    v->cmdBuscarComp->click();
    EXPECT_EQ(pedido, QStringList({"13", "Pedido"}));
    EXPECT_EQ(dialogos.texts().first(), "¿Factura automaticamente cada Pedido?");
    EXPECT_EQ(dialogos.shown().front().style, 292);
    // The runs go from the highest number down, and the panel names the order in progress, padded
    // to eight digits.
    EXPECT_EQ(corridas, QStringList({"103|X|103|Facturando 00000103...", "102|X|102|Facturando 00000102...",
                                     "101|X|101|Facturando 00000101..."}));
    // The batch leaves no trace in the window: panel, search mode and number box are empty again.
    EXPECT_EQ(v->PanelText(2), "");
    EXPECT_EQ(ModoBusqueda, "");
    EXPECT_EQ(v->ibxNroComprobante->Text(), "");
}

TEST_P(FacturarPedidos, AnOrderGoneMeanwhileDoesNotStopTheBatch) {
    alBuscar([&](V &ventana) {
        marcarTodos(ventana);
        // Deleted once it is listed and marked, so the batch still reaches 102 and finds no order
        // behind it. That turn ends in a message, and 101 runs after it.
        ejecutar(QStringLiteral("DELETE FROM Presupuestos WHERE NroInterno = %1")
                     .arg(nroInterno("Presupuestos", 13, 1, 2, 102)));
        dialogos.answer(MsgAnswer::Yes);
        ventana.cmdFacturarSeleccionados->click();
    });
    v->cmdBuscarComp->click();
    EXPECT_EQ(corridas,
              QStringList({"103|X|103|Facturando 00000103...", "101|X|101|Facturando 00000101..."}));
    EXPECT_TRUE(dialogos.texts().contains("Debe ingresar un numero de comprobante"));
}

TEST_P(FacturarPedidos, NothingIsGeneratedWithoutTheMarkedSetAndAYes) {
    // A number typed beforehand, to show that a search without a result leaves the box as it was.
    v->ibxNroComprobante->SetText("77");
    const std::vector<std::pair<const char *, std::function<void(V &)>>> casos = {
        {"cancelled", [](V &ventana) { ventana.Cancelar(); }},
        {"answer No",
         [&](V &ventana) {
             marcarTodos(ventana);
             dialogos.answer(MsgAnswer::No);
             ventana.cmdFacturarSeleccionados->click();
         }},
        {"nothing marked",
         [&](V &ventana) {
             dialogos.answer(MsgAnswer::Yes);
             ventana.cmdFacturarSeleccionados->click();
         }},
    };
    for (const auto &[nombre, accion] : casos) {
        dialogos.clear();
        alBuscar(accion);
        v->cmdBuscarComp->click();
        // corridas is not emptied between cases, so a run made by one case would also fail those
        // after it.
        EXPECT_TRUE(corridas.isEmpty()) << nombre;
        EXPECT_EQ(ModoBusqueda, "") << nombre;
        EXPECT_EQ(v->ibxNroComprobante->Text(), "77") << nombre;
        EXPECT_EQ(v->PanelText(2), "") << nombre;
    }
    // The dialogs are cleared at the start of each case, so this is the last one: the question is
    // asked even with nothing marked, and Yes then runs nothing.
    EXPECT_EQ(dialogos.texts(), QStringList{"¿Factura automaticamente cada Pedido?"});
}

// Enter or a double click on one order of the list hands it over as the other lists do: the order
// is the origin on screen, by its own letter, and nothing is generated until "C&rear Comprobantes".
TEST_P(FacturarPedidos, EnterOrADoubleClickOnOneOrderMakesItTheOriginWithoutARun) {
    const int pedido102 = nroInterno("Presupuestos", 13, 1, 2, 102);
    const std::vector<std::pair<const char *, std::function<void(V &, const QModelIndex &)>>> formas = {
        {"Enter",
         [](V &ventana, const QModelIndex &celda) {
             ventana.grdDataGrid->setCurrentIndex(celda);
             teclado::Pulsar(ventana.grdDataGrid, Qt::Key_Return, "\r");
         }},
        {"double click",
         [](V &ventana, const QModelIndex &celda) {
             ventana.grdDataGrid->setFocus();
             raton::DobleClic(ventana.grdDataGrid->viewport(),
                              ventana.grdDataGrid->visualRect(celda).center());
         }},
    };
    for (const auto &[forma, elegir] : formas) {
        SCOPED_TRACE(forma);
        v->ibxNroComprobante->SetText("");
        // R differs from the order's X, so the X expected below has to come from the pick.
        v->ibxFiltroLetra->SetText("R");
        dialogos.clear();
        // The init-captures are needed because C++17 does not let a lambda capture structured
        // bindings directly.
        alBuscar([&, elegir = elegir, forma = forma](V &ventana) {
            // The grid needs a real size on screen, as the double click is aimed at the centre of
            // a cell's rectangle.
            ventana.setWindowState(Qt::WindowNoState);
            ventana.resize(1024, 768);
            testsupport::MostrarEnPantalla(ventana);
            testsupport::CapturarVentana(ventana, QStringLiteral("buscar_pedidos_1024"));
            const ModeloBusqueda &m = ventana.Modelo();
            int fila = -1;
            // Column 1 of the model holds the NroInterno, which identifies the order; the title
            // "Pedido" then gives the column of the cell to pick.
            for (int f = 0; f < m.rowCount(); ++f)
                if (m.Valor(f, 1).toInt() == pedido102) fila = f;
            // A failed ASSERT leaves this lambda only; the test goes on after the click below.
            ASSERT_GE(fila, 0);
            elegir(ventana, m.index(fila, m.Titulos().indexOf(QStringLiteral("Pedido"))));
            EXPECT_FALSE(ventana.isVisible()) << "the pick closes the list";
        });
        v->cmdBuscarComp->click();
        EXPECT_EQ(v->ibxNroComprobante->Text(), "102");
        EXPECT_EQ(v->ibxFiltroLetra->Text(), "X");
        EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante), QString::number(pedido102));
        EXPECT_FALSE(v->lblCliente->text().isEmpty());
        EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('\n').toStdString();
        EXPECT_TRUE(corridas.isEmpty());
        EXPECT_EQ(ModoBusqueda, "");
    }
    // The order picked is the one the run takes.
    v->cmdComenzar2->click();
    // The last field is empty: a single run started from the button does not carry the
    // "Facturando" text of the batch.
    EXPECT_EQ(corridas, QStringList({"102|X|102|"}));
}

INSTANTIATE_TEST_SUITE_P(Bases, FacturarPedidos,
                         ::testing::Values(ventanatest::Base::Jet, ventanatest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
