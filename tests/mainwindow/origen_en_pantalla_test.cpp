// The origin of the main window as the clerk reaches it on the demo, through the windows shown
// offscreen: the number box told once when it finds nothing, and the search window ("...") on
// each of the lists the main window opens it on. On SQLite and on the MySQL test server.
#include "VentanaFixture.h"
#include "controls/Teclado.h"
#include "mainwindow/ModeloBusqueda.h"
#include "mainwindow/frmBuscarPresupuestos.h"
#include "platform/runtime/Clock.h"
#include "support/GeometriaVentana.h"
#include "support/Raton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using V = frmBuscarPresupuestos;

const QString NoExiste = QStringLiteral("El Comprobante no existe. Verifique Numero, Letra y Estado");

class EnPantalla : public ventanatest::VentanaAmbasBases {
protected:
    void SetUp() override {
        VentanaAmbasBases::SetUp();
        if (IsSkipped()) return;
        // The demo's vouchers fall in November 2026: the lists' first period shows them.
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 25), QTime(9, 0)));
        v = &comoElDemo();
    }
    void TearDown() override {
        V::EstablecerAlMostrar(nullptr);
        V::Destruir();
        VentanaAmbasBases::TearDown();
    }
    // The main window on a 1,024 x 768 screen, active, with the focus in the number box.
    void mostrar() {
        testsupport::MostrarEnPantalla(*v);
        v->activateWindow();
        QApplication::processEvents();
        raton::Clic(v->ibxNroComprobante->txtData);
        ASSERT_EQ(QApplication::focusWidget(), v->ibxNroComprobante->txtData)
            << "the platform gives no focus";
    }
    // "..." with the search window at 1,024 x 768, grabbed, `accion` run while it is up.
    void buscar(const QString &captura, const std::function<void(V &)> &accion) {
        V::EstablecerAlMostrar([captura, accion](V &b) {
            b.setWindowState(Qt::WindowNoState);
            b.resize(1024, 768);
            testsupport::MostrarEnPantalla(b);
            testsupport::CapturarVentana(b, captura);
            accion(b);
        });
        v->cmdBuscarComp->click();
    }
    static QStringList columna(V &b, const QString &titulo) {
        const ModeloBusqueda &m = b.Modelo();
        const int c = m.Titulos().indexOf(titulo);
        QStringList valores;
        for (int f = 0; f < m.rowCount(); ++f) valores << m.data(m.index(f, c)).toString();
        return valores;
    }
    static void buscarTexto(V &b, const QString &campo, const QString &texto) {
        b.cboFields->setCurrentIndex(b.cboFields->findText(campo));
        b.txtSearch->setText(texto);
        b.txtSearch_KeyDown(13, 0);
    }
    QWidget *foco() const { return QApplication::focusWidget(); }

    frmMain *v = nullptr;
};

// The issue's clerk: a delivery note picked leaves the letter "R", then an order is typed.
TEST_P(EnPantalla, AfterTheNoExisteBoxTheLetterTakesTheFocusAndSalirCloses) {
    mostrar();
    QStringList busquedas;
    v->EstablecerBusquedaOrigen([&](int tipo) {
        busquedas << QString::number(tipo);
        ModoBusqueda.clear();
    });
    origen(*v, 1, 3, 13);
    v->ibxFiltroLetra->SetText("R");
    raton::Clic(v->ibxNroComprobante->txtData);
    v->ibxNroComprobante->SetText("301");
    const QStringList noExiste{NoExiste + "\nLetra: el Pedido 301 tiene letra X; se buscó con letra R."};
    // Tab walks on: the box, and the focus back in the number.
    dialogos.clear();
    teclado::Pulsar(v->ibxNroComprobante->txtData, Qt::Key_Tab);
    EXPECT_EQ(dialogos.texts(), noExiste);
    EXPECT_EQ(foco(), v->ibxNroComprobante->txtData);
    // A click on the letter the message names: no second box, and the letter takes the focus.
    dialogos.clear();
    raton::Clic(v->ibxFiltroLetra->txtData);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('\n').toStdString();
    EXPECT_EQ(foco(), v->ibxFiltroLetra->txtData);
    testsupport::CapturarVentana(*v, QStringLiteral("frmMain_tras_no_existe"));
    // Typed again, the number is looked up again: clicked away to the letter, the box once more,
    // and the letter keeps the focus.
    raton::Clic(v->ibxNroComprobante->txtData);
    v->ibxNroComprobante->txtData->clear();
    teclado::Escribir(v->ibxNroComprobante->txtData, "301");
    ASSERT_EQ(v->ibxNroComprobante->Text(), "301");
    raton::Clic(v->ibxFiltroLetra->txtData);
    EXPECT_EQ(dialogos.texts(), noExiste);
    EXPECT_EQ(foco(), v->ibxFiltroLetra->txtData) << "the letter the message names takes the focus";

    // Back to the number and out again to each control: the box does not come back.
    dialogos.clear();
    for (QWidget *control : std::initializer_list<QWidget *>{v->ibxFiltroLetra->txtData, v->cmdBuscarComp}) {
        raton::Clic(v->ibxNroComprobante->txtData);
        raton::Clic(control);
        EXPECT_EQ(foco(), control);
    }
    EXPECT_EQ(busquedas, QStringList{"13"}) << "\"...\" opened its search";
    raton::Clic(v->ibxNroComprobante->txtData);
    raton::Clic(v->cmdComenzar2);
    EXPECT_EQ(dialogos.texts(), noExiste) << "\"Crear\" names the cause too";

    // The letter mended, the order is found.
    dialogos.clear();
    raton::Clic(v->ibxFiltroLetra->txtData);
    v->ibxFiltroLetra->SetText("X");
    raton::Clic(v->ibxNroComprobante->txtData);
    raton::Clic(v->ibxFiltroLetra->txtData);
    EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante).toInt(), nroInterno("Presupuestos", 13, 1, 3, 301));
    EXPECT_FALSE(v->lblCliente->text().isEmpty());
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('\n').toStdString();

    // A number no order has, left for another box: told once, the focus back in the number; then
    // "Salir" closes the window.
    raton::Clic(v->ibxNroComprobante->txtData);
    v->ibxNroComprobante->SetText("999");
    raton::Clic(v->ibxObs->txtData);
    ASSERT_EQ(dialogos.texts().size(), 1);
    EXPECT_TRUE(dialogos.texts()[0].startsWith(NoExiste + "\nNúmero: ")) << dialogos.texts()[0].toStdString();
    EXPECT_EQ(foco(), v->ibxNroComprobante->txtData);
    raton::Clic(v->cmdSalir);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(dialogos.texts().size(), 1) << dialogos.texts().join('\n').toStdString();

    // Leaving for "Salir" at once tells nothing: the clerk is leaving.
    mostrar();
    v->ibxNroComprobante->SetText("998");
    dialogos.clear();
    raton::Clic(v->cmdSalir);
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('\n').toStdString();
}

// A delivery note picked without a letter, while another of the same number has one: the one
// picked is the origin, by its internal number, and a list with nothing to show says so inside.
TEST_P(EnPantalla, APickedVoucherIsTakenByItsInternalNumber) {
    const int sinLetra = nroInterno("Facturas", 11, 1, 3, 1202);
    ejecutar(QStringLiteral("UPDATE Facturas SET Numero = 1201, Letra = NULL WHERE NroInterno = %1")
                 .arg(sinLetra));
    origen(*v, 1, 3, 11);
    v->ibxFiltroLetra->SetText(QString());
    buscar(QStringLiteral("buscar_remitos_mismo_numero"), [&](V &b) {
        b.chkPeriodo->setChecked(false);
        b.chkPeriodo_Click();
        const ModeloBusqueda &m = b.Modelo();
        int fila = -1;
        for (int f = 0; f < m.rowCount(); ++f)
            for (int c = 0; c < m.columnCount(); ++c)
                if (b.grdDataGrid->isColumnHidden(c) && m.Valor(f, c).toInt() == sinLetra) fila = f;
        ASSERT_GE(fila, 0);
        b.grdDataGrid->setCurrentIndex(m.index(fila, 1));
        b.Elegir();
    });
    EXPECT_EQ(v->ibxNroComprobante->Text(), "1201");
    EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante).toInt(), sinLetra);
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('\n').toStdString();

    // A list with no rows says so where the rows would be, without a box.
    ejecutar(QStringLiteral("DELETE FROM Facturas WHERE Tipo = 11 AND Empresa = 1 AND Sucursal = 3"));
    buscar(QStringLiteral("buscar_sin_comprobantes"), [&](V &b) {
        EXPECT_EQ(b.Modelo().rowCount(), 0);
        EXPECT_TRUE(b.lblSinComprobantes->isVisible());
        EXPECT_EQ(b.lblSinComprobantes->text(), kSinComprobantes);
        b.Cancelar();
    });
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('\n').toStdString();
}

// A quotation of another branch would be picked only to be "not found" in the origin's branch.
TEST_P(EnPantalla, TheQuotationListOffersOnlyTheOriginsBranch) {
    ejecutar("UPDATE Presupuestos SET Sucursal = 3 WHERE Tipo = 10 AND Empresa = 1 AND Numero = 52");
    origen(*v, 1, 3, 10);  // "Sucursal Santa Fe"
    QStringList presupuestos;
    buscar(QStringLiteral("buscar_presupuestos_santa_fe"), [&](V &b) {
        EXPECT_EQ(b.lblTitulo->text(), "Presupuestos");
        presupuestos = columna(b, "Presupuesto");
        const int fila = presupuestos.indexOf("00000052");
        ASSERT_GE(fila, 0);
        b.grdDataGrid->setCurrentIndex(b.Modelo().index(fila, 1));
        b.Elegir();
    });
    EXPECT_EQ(presupuestos, QStringList{"00000052"}) << "none of Casa Central Rosario";
    EXPECT_EQ(v->ibxNroComprobante->Text(), "52");
    EXPECT_EQ(frmMain::Tag(v->ibxNroComprobante).toInt(), nroInterno("Presupuestos", 10, 1, 3, 52));
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('\n').toStdString();

    origen(*v, 1, 2, 10);  // "Casa Central Rosario"
    buscar(QStringLiteral("buscar_presupuestos_casa_central"), [&](V &b) {
        presupuestos = columna(b, "Presupuesto");
        b.Cancelar();
    });
    EXPECT_EQ(presupuestos, QStringList{"00000051"});
}

// A date typed under "Fecha" in one list, and a sort on a column of that list, are not applied in
// the next list, nor when the same list opens again.
TEST_P(EnPantalla, ASearchTypedInOneListIsNotAppliedInTheNext) {
    origen(*v, 1, 2, 1);  // the invoices of Casa Central
    int facturas = 0;
    buscar(QStringLiteral("buscar_facturas_fecha"), [&](V &b) {
        facturas = b.Modelo().rowCount();
        ASSERT_GE(facturas, 2);
        const QString fecha = columna(b, "Fecha").value(0).left(10);
        b.grdDataGrid_HeadClick(b.Modelo().Titulos().indexOf("Vendedor"));
        buscarTexto(b, "Fecha", fecha);
        EXPECT_GE(b.Modelo().rowCount(), 1);
        EXPECT_LT(b.Modelo().rowCount(), facturas);
        testsupport::CapturarVentana(b, QStringLiteral("buscar_facturas_por_fecha"));
        b.Cancelar();
    });
    const struct {
        int sucursal, tipo;
        const char *captura, *columna;
        QStringList esperados;
    } listas[] = {
        {3, 11, "buscar_remitos", "Comprobante", {"R 0002-00001202", "R 0002-00001201"}},
        {2, 10, "buscar_presupuestos", "Presupuesto", {"00000052", "00000051"}},
        {2, 1, "buscar_facturas", "Comprobante", {}},
    };
    for (const auto &lista : listas) {
        SCOPED_TRACE(lista.captura);
        origen(*v, 1, lista.sucursal, lista.tipo);
        buscar(QString::fromLatin1(lista.captura), [&](V &b) {
            EXPECT_EQ(b.txtSearch->text(), "");
            QStringList vistos = columna(b, QString::fromLatin1(lista.columna));
            if (lista.esperados.isEmpty())
                EXPECT_EQ(vistos.size(), facturas);
            else
                EXPECT_EQ(vistos, lista.esperados);
            // A search typed here runs with this list's own sort.
            buscarTexto(b, QStringLiteral("Comprobante"), vistos.value(0).right(8));
            EXPECT_EQ(columna(b, QString::fromLatin1(lista.columna)), QStringList{vistos.value(0)});
            b.Cancelar();
        });
    }
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.texts().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bases, EnPantalla,
                         ::testing::Values(ventanatest::Base::Jet, ventanatest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
