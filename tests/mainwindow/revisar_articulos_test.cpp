/*
 * Drives the article review window, its quantity dialog and the run's entry that shows it, and
 * checks each step against the Tramelo table and the widgets. Most tests seed rows, load the
 * window unshown through cargar and call its button handlers by index, so no mouse or event loop
 * is needed. Modal dialogs are the exception: AlAbrir queues an action before the call that opens
 * one. The same window is tested in two modes, a plain review that edits or deletes rows, and an
 * analysis review that marks, filters, prices and accepts them. Message boxes go to the fixture's
 * dialogos, which records their texts and supplies the answers.
 */
#include "TrameloFixture.h"

#include "controls/InputBox.h"
#include "generation/RevisionGeneracion.h"
#include "mainwindow/AnalisisFacturacion.h"
#include "mainwindow/RevisionArticulos.h"
#include "mainwindow/frmRevisarArt.h"
#include "mainwindow/frmRevisarArt_Edit.h"
#include "selectors/ListasPrecio.h"
#include "selectors/SRubros.h"
#include "support/GeometriaVentana.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace {

using tramelotest::TrameloTest;

// The sign conditions must stay bracketed, because AND binds tighter than OR in SQL. Without the
// brackets the first case would read "> 0, or = 0 with rubro 4" and let positive rows of other
// rubros through. Both -1 and 0 leave a rubro out, and with no condition at all the WHERE itself
// disappears. The doubled spaces are part of the text compared.
TEST(CondicionFiltro, JoinsTheSignsWithOrAndTheRubrosWithAnd) {
    const struct {
        bool positivos, negativos, cero;
        int rubro, subRubro;
        const char *condicion;
    } casos[] = {
        {true, false, true, 4, -1, " WHERE ( CantidadTotal > 0 OR  CantidadTotal = 0) AND  IdRubro=4"},
        {false, false, false, -1, -1, ""},
        {false, true, false, -1, -1, " WHERE ( CantidadTotal < 0)"},
        {true, true, true, 0, 0, " WHERE ( CantidadTotal > 0 OR  CantidadTotal < 0 OR  CantidadTotal = 0)"},
        {false, false, false, 4, 9, " WHERE  IdRubro=4 AND  IdSubRubro=9"},
        {false, false, false, -1, 9, " WHERE  IdSubRubro=9"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RevisionArticulos::CondicionFiltro(c.positivos, c.negativos, c.cero, c.rubro, c.subRubro),
                  QString::fromLatin1(c.condicion));
}

// Runs `accion` on the modal dialog of type T the next time the event loop turns.
template <typename T>
void AlAbrir(std::function<void(T &)> accion) {
    // The zero timer fires inside the dialog's own event loop, so this has to be queued before the
    // call that opens the dialog. That call returns only when the dialog closes, so the action
    // must end by closing it. The action is copied into the timer because this function returns
    // before it runs, and whatever it captures by reference must outlive the dialog.
    QTimer::singleShot(0, [accion] {
        auto *ventana = qobject_cast<T *>(QApplication::activeModalWidget());
        ASSERT_NE(ventana, nullptr);
        accion(*ventana);
    });
}

// Column headings come from the model and visibility from the grid, so a column that is present
// but hidden is left out. The order is that of the model.
QStringList columnasVisibles(const frmRevisarArt &v) {
    QStringList visibles;
    for (int c = 0; c < v.Modelo().columnCount(); ++c)
        if (!v.dg->isColumnHidden(c)) visibles << v.Modelo().headerData(c, Qt::Horizontal).toString();
    return visibles;
}

// Gives the first row whose column 0 holds the code, or -1. Tests look rows up by code because
// pricing reorders the grid.
int filaDe(const frmRevisarArt &v, const QString &codigo) {
    for (int f = 0; f < v.Modelo().rowCount(); ++f)
        if (v.Modelo().Valor(f, 0).toString() == codigo) return f;
    return -1;
}

void elegir(frmRevisarArt &v, const QString &codigo) {
    const int fila = filaDe(v, codigo);
    // A fatal assertion leaves only this helper. The calling test is marked as failed but goes on
    // with whatever row was current.
    ASSERT_GE(fila, 0) << codigo.toStdString();
    v.dg->setCurrentIndex(v.Modelo().index(fila, 0));
}

// Owns the window under test. The reference returned by cargar is valid until the next cargar or
// TearDown, since both destroy the window it points to.
class RevisionTest : public TrameloTest {
protected:
    frmRevisarArt &cargar(bool analisis) {
        ventana = std::make_unique<frmRevisarArt>();
        // The connection and the mode are set before Form_Load, which fills the grid from the one
        // and lays out columns and buttons according to the other.
        ventana->Setdb_connection(*trabajo);
        ventana->SetAnalisisFacturacion(analisis);
        ventana->Form_Load();
        return *ventana;
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down, because it was given that
        // fixture's connection.
        ventana.reset();
        TrameloTest::TearDown();
    }
    std::unique_ptr<frmRevisarArt> ventana;
};

TEST_F(RevisionTest, ThePlainReviewOfAnEmptyTableCountsNoRowAndAccepts) {
    frmRevisarArt &v = cargar(false);
    EXPECT_EQ(v.lblREcordcount->text(), "Cant. Registros: 0");
    v.cmdBoton_Click(1);  // nothing to delete: no question
    v.cmdBoton_Click(2);  // nothing to edit: no dialog
    EXPECT_TRUE(dialogos.shown().empty());
    v.cmdBoton_Click(0);
    EXPECT_EQ(v.Respuesta(), "Aceptar");
    EXPECT_EQ(v.result(), QDialog::Accepted);
}

TEST_F(RevisionTest, ThePlainReviewShowsFourColumnsAndDeletesAfterTheQuestion) {
    fila(1, "P1", "Yerba", 200);
    fila(2, "P2", "Té", 300);
    frmRevisarArt &v = cargar(false);
    EXPECT_EQ(columnasVisibles(v), QStringList({"Codigo", "Detalle", "Cantidad", "Precio"}));
    EXPECT_EQ(v.lblREcordcount->text(), "Cant. Registros: 2");
    // The window is loaded but not shown here, so isVisible would be false for every widget.
    // isHidden tells which ones were hidden explicitly.
    EXPECT_TRUE(v.Frame1->isHidden());
    EXPECT_TRUE(v.Frame2->isHidden());
    EXPECT_TRUE(v.cmdBoton[4]->isHidden());
    EXPECT_TRUE(v.cmdBoton[5]->isHidden());
    EXPECT_FALSE(v.cmdBoton[1]->isHidden());
    EXPECT_FALSE(v.Frame3->isHidden());
    EXPECT_EQ(v.Label2[3]->text(), "Si (FC_A - FV_A) >= FV_X -> Devuelvo FV_X");

    elegir(v, "P2");
    // The answer is set before the click because the question is asked and answered inside the
    // handler. With No the row stays; with Yes the table, the counter and the grid all drop to one
    // row.
    dialogos.answer(platform::MsgAnswer::No);
    v.cmdBoton_Click(1);
    EXPECT_EQ(dialogos.shown().back().text, "¿ Confirma eliminacion ?");
    EXPECT_EQ(dialogos.shown().back().style, 36);
    EXPECT_EQ(filas("SELECT CodProdPrincipal FROM Tramelo ORDER BY Id"), QStringList({"P1", "P2"}));
    dialogos.answer(platform::MsgAnswer::Yes);
    v.cmdBoton_Click(1);
    EXPECT_EQ(filas("SELECT CodProdPrincipal FROM Tramelo ORDER BY Id"), QStringList("P1"));
    EXPECT_EQ(v.lblREcordcount->text(), "Cant. Registros: 1");
    EXPECT_EQ(v.Modelo().rowCount(), 1);
}

TEST_F(RevisionTest, AnEditedQuantityIsStoredAtOnceAndLeavesThePriceAlone) {
    fila(1, "P1", "Yerba", 250);
    frmRevisarArt &v = cargar(false);
    QString caption, texto;
    // Both clicks happen within one opening of the dialog: "abc" brings the message and keeps it
    // open, then "7,125" is accepted and closes it. Caption and text are copied out because they
    // are compared after the dialog has gone.
    AlAbrir<frmRevisarArt_Edit>([&](frmRevisarArt_Edit &e) {
        caption = e.ibxCantidad->Caption();
        texto = e.ibxCantidad->Text();
        e.ibxCantidad->SetText("abc");
        e.cmdBotones_Click(0);  // refused: the dialog stays open
        EXPECT_TRUE(e.isVisible());
        e.ibxCantidad->SetText("7,125");
        e.cmdBotones_Click(0);
    });
    // No row is chosen first, so the edit relies on loading having left one current.
    v.cmdBoton_Click(2);
    EXPECT_EQ(caption, "Cantidad");
    // The fixture's quantities are in hundredths: 250 appears as "2,5". The window reads and
    // writes a decimal comma while the table gives back a point, and a third decimal survives
    // (7,125 is stored as 7.125). Importe stays null because an edit does not compute the amount.
    EXPECT_EQ(texto, "2,5");
    EXPECT_EQ(dialogos.texts(), QStringList("Ingrese una cantidad válida"));
    EXPECT_EQ(filas("SELECT CantidadTotal, Precio, Importe FROM Tramelo"), QStringList("7.125|10|<null>"));

    // A double click opens the same dialog as the edit button. Button 1 closes it without storing,
    // so the 9 typed here never reaches the table.
    AlAbrir<frmRevisarArt_Edit>([](frmRevisarArt_Edit &e) {
        e.ibxCantidad->SetText("9");
        e.cmdBotones_Click(1);
    });
    v.dg_DblClick();
    EXPECT_EQ(filas("SELECT CantidadTotal FROM Tramelo"), QStringList("7.125"));
}

// The analysis of three products, then the review in analysis mode: P1 to invoice 2, P2 -3, P3 1.
class RevisionAnalisisTest : public RevisionTest {
protected:
    void SetUp() override {
        RevisionTest::SetUp();
        // The prices differ on purpose. Product 1 has one in both lists, product 3 only in list 1
        // and product 2 in neither. Products 1 and 2 carry 21 % and product 3 carries 10.5 %, so
        // each pricing path gives a distinct figure.
        ejecutar({"INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (4, 'Almacén', -1, 1)",
                  "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (5, 'Bebidas', -1, 1)",
                  "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G')",
                  "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('2', 10.5, 'G')",
                  "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa, IvaIncluido) "
                  "VALUES (1, '1', 'Sin IVA', 1, 'N')",
                  "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa, IvaIncluido) "
                  "VALUES (2, '2', 'Con IVA', 1, 'S')",
                  "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio, Moneda) "
                  "VALUES (1, 1, 0, 100, 1)",
                  "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio, Moneda) "
                  "VALUES (1, 3, 0, 50, 1)",
                  "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio, Moneda) "
                  "VALUES (2, 1, 0, 100, 1)",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(1, 0, '1')",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(2, 0, '1')",
                  "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES "
                  "(3, 0, '2')"});
        producto(1, "P1", "Yerba", 4);
        producto(2, "P2", "Té", 4);
        producto(3, "P3", "Soda", 5);
        // Quantities are in hundredths. P1 has 10 on A to cover 2 on X, giving 2; P2 has 5 less 8,
        // giving -3; P3 has 8 to cover 1, giving 1.
        factura(1, 0, "A", QDate(2026, 11, 5), {{1, 1000}, {2, 500}, {3, 800}});
        factura(2, 1, "X", QDate(2026, 11, 5), {{1, 200}, {3, 100}});
        factura(3, 1, "A", QDate(2026, 11, 5), {{2, 800}});
        // P1 is entered twice, with 2 and 3, so that the analysis has to bring it down to one row.
        // Its result comes from the invoices and is not the sum, 5.
        fila(1, "P1", "Yerba", 200);
        fila(1, "P1", "Yerba", 300);
        fila(2, "P2", "Té", 100);
        fila(3, "P3", "Soda", 100);
        // Runs last because it works on the rows and invoices above. A fatal failure in SetUp also
        // keeps the test body from running.
        ASSERT_TRUE(AnalisisFacturacion::AnalizarFacturacion(*trabajo, "01/11/2026", "30/11/2026"));
    }
    QStringList marcas() {
        // Tells three states apart: <null> for a row not marked since the analysis, X for a marked
        // one and an empty text for one whose mark was removed.
        return filas("SELECT CodProdPrincipal, Selec FROM Tramelo ORDER BY CodProdPrincipal");
    }
    static void lista(frmRevisarArt &v, const QString &numero) {
        v.ListasPrecio1->SetText(numero);
        // Setting the text does not stand for the user leaving the box, so AlSalir is called to
        // have the number resolved to a list.
        v.ListasPrecio1->ibxLista->AlSalir();
    }
};

TEST_F(RevisionAnalisisTest, LoadsOneRowPerProductWithTheAnalysisColumnsAndItsButtons) {
    frmRevisarArt &v = cargar(true);
    EXPECT_EQ(columnasVisibles(v),
              QStringList({"Codigo", "Detalle", "VentasA", "VentasX", "ComprasA", "ComprasX", "Cantidad",
                           "Precio", "Importe", "Alic_Iva", "Selec"}));
    EXPECT_EQ(v.lblREcordcount->text(), "Cant. Registros: 3");
    EXPECT_TRUE(v.cmdBoton[1]->isHidden());
    EXPECT_FALSE(v.cmdBoton[4]->isHidden());
    EXPECT_FALSE(v.cmdBoton[5]->isHidden());
    EXPECT_FALSE(v.Frame1->isHidden());
    EXPECT_FALSE(v.Frame2->isHidden());
    EXPECT_EQ(filas("SELECT CodProdPrincipal, CantidadTotal, IdRubro, Rubro, Selec FROM Tramelo "
                    "ORDER BY CodProdPrincipal"),
              QStringList({"P1|2|4|Almacén|<null>", "P2|-3|4|Almacén|<null>", "P3|1|5|Bebidas|<null>"}));
    QString caption;
    AlAbrir<frmRevisarArt_Edit>([&](frmRevisarArt_Edit &e) {
        caption = e.ibxCantidad->Caption();
        e.cmdBotones_Click(1);
    });
    v.cmdBoton_Click(2);
    // The dialog's caption follows the mode: "A Facturar" here, "Cantidad" in the plain review.
    EXPECT_EQ(caption, "A Facturar");
}

TEST_F(RevisionAnalisisTest, MarksOneByOneAllAndNone) {
    frmRevisarArt &v = cargar(true);
    // The mark is the last column of the model, hidden columns included, so its index is taken
    // from the model's column count.
    const int selec = v.Modelo().columnCount() - 1;
    elegir(v, "P2");
    v.dg_ButtonClick(selec);
    EXPECT_EQ(marcas(), QStringList({"P1|<null>", "P2|X", "P3|<null>"}));
    // Only P2 is marked, so finding X in the current row also proves that the selection stayed on
    // P2 after the mark was stored.
    EXPECT_EQ(v.Modelo().Valor(v.FilaActual(), selec).toString(), "X");
    v.dg_ButtonClick(selec);
    EXPECT_EQ(marcas(), QStringList({"P1|<null>", "P2|", "P3|<null>"}));
    v.cmdBoton_Click(4);
    EXPECT_EQ(marcas(), QStringList({"P1|X", "P2|X", "P3|X"}));
    v.cmdBoton_Click(5);
    EXPECT_EQ(marcas(), QStringList({"P1|", "P2|", "P3|"}));
}

TEST_F(RevisionAnalisisTest, FilteringClearsEveryMarkAndMarkingAllShowsEveryRowAgain) {
    frmRevisarArt &v = cargar(true);
    v.cmdBoton_Click(4);
    v.chkVerPositivos->setChecked(true);
    v.SRubros1->cboRubros->setCurrentIndex(v.SRubros1->cboRubros->findData(4));
    // Of the three products only P1 passes: P2 is in rubro 4 but has -3, and P3 is positive but in
    // rubro 5. The marks are cleared in the whole table, including rows the filter hides, so no
    // unseen row stays marked for acceptance.
    v.cmdBoton_Click(7);
    EXPECT_EQ(marcas(), QStringList({"P1|", "P2|", "P3|"}));
    EXPECT_EQ(v.Modelo().rowCount(), 1);
    EXPECT_EQ(v.Modelo().Valor(0, 0).toString(), "P1");
    // Marking all reaches the filtered-out rows too, and the grid goes back to three rows so that
    // every marked row can be seen.
    v.cmdBoton_Click(4);
    EXPECT_EQ(marcas(), QStringList({"P1|X", "P2|X", "P3|X"}));
    EXPECT_EQ(v.Modelo().rowCount(), 3);
    // Nothing ticked and no rubro: every row, and still no mark.
    v.chkVerPositivos->setChecked(false);
    v.SRubros1->cboRubros->setCurrentIndex(0);
    v.cmdBoton_Click(7);
    EXPECT_EQ(v.Modelo().rowCount(), 3);
    EXPECT_EQ(marcas(), QStringList({"P1|", "P2|", "P3|"}));
}

TEST_F(RevisionAnalisisTest, PricingTheMarkedRowsAddsTheRateToAListWithoutVat) {
    frmRevisarArt &v = cargar(true);
    v.cmdBoton_Click(6);
    EXPECT_EQ(dialogos.texts(), QStringList("Debe seleccionar una lista de precios"));
    lista(v, "1");
    ASSERT_EQ(v.ListasPrecio1->IdLista(), 1);
    v.cmdBoton_Click(4);
    v.cmdBoton_Click(6);
    // 100 + 21 % = 121 for 2; no price for P2; 50 + 10,5 % = 55,25 for 1.
    EXPECT_EQ(filas("SELECT CodProdPrincipal, Precio, Importe FROM Tramelo ORDER BY CodProdPrincipal"),
              QStringList({"P1|121|242", "P2|0|0", "P3|55.25|55.25"}));
    EXPECT_EQ(v.lblTotal->text(), "297,25");
    // The progress title counts every marked row, including P2, which has no price and gets 0.
    EXPECT_EQ(v.windowTitle(), "Calculando registro 3 de 3");
    EXPECT_FALSE(v.dg->isHidden());
    EXPECT_EQ(v.Modelo().Valor(0, 0).toString(), "P1");  // by amount, largest first

    // A list with VAT keeps its prices; rows no longer marked keep their earlier ones.
    elegir(v, "P3");
    v.dg_ButtonClick(v.Modelo().columnCount() - 1);
    lista(v, "2");
    v.cmdBoton_Click(6);
    EXPECT_EQ(filas("SELECT CodProdPrincipal, Precio, Importe FROM Tramelo ORDER BY CodProdPrincipal"),
              QStringList({"P1|100|200", "P2|0|0", "P3|55.25|55.25"}));
    // The total covers only the marked rows: 100 x 2 for P1 plus 0 for P2. The 55.25 still stored
    // for P3 is not added.
    EXPECT_EQ(v.lblTotal->text(), "200,00");
}

TEST_F(RevisionAnalisisTest, AcceptingWithoutAListKeepsEveryRowAndTheWindowOpen) {
    frmRevisarArt &v = cargar(true);
    // One row is marked so that an acceptance wrongly going through would show: it would delete
    // the other two rows and leave a count of 1.
    elegir(v, "P1");
    v.dg_ButtonClick(v.Modelo().columnCount() - 1);
    v.cmdBoton_Click(0);
    EXPECT_EQ(dialogos.texts(), QStringList("Debe seleccionar una lista de precios"));
    EXPECT_TRUE(v.Respuesta().isEmpty());
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Tramelo"), QStringList("3"));
}

TEST_F(RevisionAnalisisTest, AcceptingPricesTheMarkedRowsAndKeepsOnlyThem) {
    frmRevisarArt &v = cargar(true);
    v.cmdBoton_Click(4);
    elegir(v, "P2");
    // Clicking a marked row clears it, so P1 and P3 stay marked. Button 6 is not pressed in this
    // test: accepting does the pricing itself, stores the list in each kept row and removes P2.
    v.dg_ButtonClick(v.Modelo().columnCount() - 1);
    lista(v, "1");
    v.cmdBoton_Click(0);
    EXPECT_EQ(v.Respuesta(), "Aceptar");
    EXPECT_EQ(filas("SELECT CodProdPrincipal, CantidadTotal, Precio, Importe, IdLista FROM Tramelo "
                    "ORDER BY CodProdPrincipal"),
              QStringList({"P1|2|121|242|1", "P3|1|55.25|55.25|1"}));
}

TEST_F(RevisionAnalisisTest, AcceptingWithNoRowMarkedEmptiesTheTable) {
    frmRevisarArt &v = cargar(true);
    lista(v, "1");
    // Having nothing marked is not refused. The rule of keeping only marked rows then removes all
    // three.
    v.cmdBoton_Click(0);
    EXPECT_EQ(v.Respuesta(), "Aceptar");
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Tramelo"), QStringList("0"));
}

TEST_F(RevisionAnalisisTest, AFailedAcceptanceIsReportedAndChangesNothing) {
    frmRevisarArt &v = cargar(true);
    v.cmdBoton_Click(4);
    lista(v, "1");
    // Makes the statement that stores the list fail partway through the acceptance. It is
    // installed after the marking and the list choice so that those run normally.
    trabajo->setStatementHook([](const QString &sql) {
        if (sql.startsWith("UPDATE Tramelo SET IdLista"))
            throw platform::VbError(3044, QStringLiteral("Bloqueada"));
    });
    v.cmdBoton_Click(0);
    trabajo->setStatementHook(nullptr);
    EXPECT_EQ(dialogos.texts(), QStringList("No se pudieron cotizar los artículos marcados: Bloqueada"));
    EXPECT_TRUE(v.Respuesta().isEmpty());
    // A count of 3 proves two things at once: no row was deleted and no price was left behind.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM Tramelo WHERE Precio IS NULL"), QStringList("3"));
}

// What the run calls: the window shown modally, answered by its buttons or by Escape.
TEST_F(RevisionTest, TheRunsEntryShowsTheWindowAndGivesItsAnswer) {
    fila(1, "P1", "Yerba", 200);
    QString leyenda;
    // Queued before RevisarArticulos, which blocks until the window is answered. The legend is
    // copied out because the window is gone by the time the call returns.
    AlAbrir<frmRevisarArt>([&](frmRevisarArt &v) {
        leyenda = v.Label1->text();
        EXPECT_FALSE(v.AnalisisFacturacion());
        EXPECT_TRUE(v.isMaximized());
        v.cmdBoton_Click(0);
    });
    EXPECT_EQ(RevisionGeneracion::RevisarArticulos(*trabajo, false, RevisionGeneracion::LeyendaRevision),
              "Aceptar");
    EXPECT_EQ(leyenda, "* No se agrupa por codigo de producto");
    // Escape reaches a QDialog as reject, so this stands for the key and must give "Cancelar".
    AlAbrir<frmRevisarArt>([](frmRevisarArt &v) { v.reject(); });
    EXPECT_EQ(RevisionGeneracion::RevisarArticulos(*trabajo, false, RevisionGeneracion::LeyendaRevision),
              "Cancelar");
    // Both loads added the review's columns; the second found them there.
    EXPECT_EQ(filas("SELECT CodProdPrincipal, Selec, Importe FROM Tramelo"), QStringList("P1|<null>|<null>"));
}

// On a 1,024 x 768 screen, with every button and caption whole, in both of its modes.
void comprobarPantalla(frmRevisarArt &v, const QString &nombre) {
    // The window has to be shown first, as its size and the places of its widgets are settled only
    // then.
    testsupport::MostrarEnPantalla(v);
    testsupport::CapturarVentana(v, nombre);
    EXPECT_LE(v.width(), 1024);
    // The height allowed is 708, not the full 768.
    EXPECT_LE(v.height(), 768 - 60);
    const QStringList problemas = testsupport::ProblemasDeGeometria(v);
    EXPECT_TRUE(problemas.isEmpty()) << problemas.join('\n').toStdString();
    v.hide();
}

TEST_F(RevisionTest, ThePlainReviewFitsTheScreen) {
    fila(1, "P1", "Yerba", 200);
    frmRevisarArt &v = cargar(false);
    // RevisarArticulos would normally supply the legend, but cargar bypasses it. It is set by hand
    // so that the geometry is checked with the real text in place.
    v.Label1->setText(RevisionGeneracion::LeyendaRevision);
    comprobarPantalla(v, QStringLiteral("frmRevisarArt"));
}

TEST_F(RevisionAnalisisTest, TheAnalysisReviewFitsTheScreen) {
    frmRevisarArt &v = cargar(true);
    // The legend the run gives the analysis.
    v.Label1->setText(RevisionGeneracion::LeyendaAnalisis);
    comprobarPantalla(v, QStringLiteral("frmRevisarArt_analisis"));
}

}  // namespace
