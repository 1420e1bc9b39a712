// The older single-pick lookup over ParametrosBusqueda, on SQLite and on the MySQL test server.
#include "common/ConsultasFixture.h"
#include "controls/frmBuscar.h"
#include "support/Captura.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

using consultastest::Base;

// Every TEST_P below runs twice over the same six activities, once per database listed in the
// instantiation at the end. A test fills the request with Pedir() first and builds the window
// second, because the window takes the request as it is constructed.
class Buscar : public consultastest::ConsultasAmbasBases {
protected:
    void SetUp() override {
        ConsultasAmbasBases::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the
        // inserts would still run with no database ready.
        if (IsSkipped()) return;
        // Rows 3 and 4 each differ from the others in just one of the last two values, so a filter
        // that lost either the company or the branch condition would let one of them through. The
        // doubled quote in row 5 is SQL for a single apostrophe.
        ejecutar({"INSERT INTO ClientesActividades VALUES (1, 'MAY', 'Mayorista', 'CLIENTES', 1, 1)",
                  "INSERT INTO ClientesActividades VALUES (2, 'MIN', 'Minorista', 'CLIENTES', 1, 1)",
                  "INSERT INTO ClientesActividades VALUES (3, 'DIS', 'Distribuidor', 'CLIENTES', 1, 2)",
                  "INSERT INTO ClientesActividades VALUES (4, 'MAR', 'Martillero', 'CLIENTES', 2, 1)",
                  "INSERT INTO ClientesActividades VALUES (5, 'OBR', 'O''Brien', 'CLIENTES', 1, 1)",
                  "INSERT INTO ClientesActividades VALUES (6, 'MUE', 'Mueblería', 'CLIENTES', 1, 1)"});
    }
    // A request over the activities of company 1, branch 1.
    void Pedir(const QString &buscarSi = "S") {
        // This must be a reference: a copy would leave the session's own slots, which the window
        // reads, unchanged.
        auto &p = sesion.ParametrosBusqueda;
        p[0] = "SELECT Codigo, Nombre, IdActividad FROM ClientesActividades";
        p[1] = "IdActividad";
        p[2] = buscarSi;
        p[3] = "Codigo";
        p[7] = "2";
        // A marker the window must leave alone; the first test checks that it outlives the load
        // while the slots around it are blanked.
        p[8] = "ocho";
        p[9] = "EmpresaSucursal";
        p[10] = "Actividades";
    }
    static QStringList Columna(const frmBuscar &f, int columna) {
        QStringList valores;
        // Values come from the model and not from the view, so a column hidden in the grid can be
        // read as well.
        for (int fila = 0; fila < f.Modelo().rowCount(); ++fila)
            valores << RecordsetModel::Texto(f.Modelo().Valor(fila, columna));
        return valores;
    }
    static QString Actual(const frmBuscar &f) {
        // FilaActual() is -1 when no row is current; that gives a null string here instead of a
        // read at row -1.
        return f.FilaActual() < 0 ? QString() : RecordsetModel::Texto(f.Modelo().Valor(f.FilaActual(), 1));
    }
};

TEST_P(Buscar, LoadsTheRequestOfTheCompanyAndBranch) {
    Pedir();
    frmBuscar f;
    EXPECT_EQ(f.windowTitle(), "Actividades");
    EXPECT_TRUE(f.SentenciaAbierta().contains("WHERE Empresa = 1 AND Sucursal = 1"))
        << f.SentenciaAbierta().toStdString();
    // Ordered by Codigo, as slot 3 asks: MUE comes before OBR although it was inserted after it.
    EXPECT_EQ(Columna(f, 0), QStringList({"MAY", "MIN", "MUE", "OBR"}));
    EXPECT_FALSE(f.grdDataGrid->isColumnHidden(1));
    EXPECT_TRUE(f.grdDataGrid->isColumnHidden(2)) << "two columns shown";
    EXPECT_EQ(f.ColumnaBusqueda(), "IdActividad") << "the grid's last column, hidden or not";
    EXPECT_EQ(f.lblBuscar->text(), "Buscar en IdActividad");
    // Loading uses the request up: slots 0 to 9 end empty except 8, and the title in 10 stays. A
    // second window therefore needs another Pedir().
    for (int i = 0; i <= 9; ++i) EXPECT_EQ(sesion.ParametrosBusqueda[i], i == 8 ? "ocho" : "") << i;
    EXPECT_EQ(sesion.ParametrosBusqueda[10], "Actividades");
    f.show();
    testsupport::Capturar(&f, "frmBuscar");
}

TEST_P(Buscar, SearchingNarrowsOverTheFirstTwoColumns) {
    Pedir();
    frmBuscar f;
    struct Caso {
        const char *texto;
        const char *enCaja;
        QStringList codigos;
    };
    // The box is rewritten too: outer blanks go, and characters such as the apostrophe, < and >
    // become the one-character wildcard. "rista" occurs only in names and "may" also matches a
    // code, so both columns count. The last case comes back by IdActividad (1, 2, 5, 6), no longer
    // by Codigo.
    const Caso casos[] = {
        {"  may ", "may", {"MAY"}},
        {"rista", "rista", {"MAY", "MIN"}},
        {"O'Br", "O_Br", {"OBR"}},  // the apostrophe is a one-character wildcard now
        {"<x>", "_x_", {}},
        {"", "", {"MAY", "MIN", "OBR", "MUE"}},  // by the find column, the last one
    };
    // One window serves all the cases, so each search has to start from the full set: MIN could
    // not turn up for "rista" if the rows left by "may" were searched instead.
    for (const Caso &caso : casos) {
        f.txtBuscar->setText(QString::fromUtf8(caso.texto));
        f.Buscar();
        EXPECT_EQ(f.txtBuscar->text(), caso.enCaja);
        EXPECT_EQ(Columna(f, 0), caso.codigos) << caso.texto;
    }
    // The box is still empty from the last case, so the header click reorders all four rows by
    // Nombre.
    f.ClickEncabezado(1);
    EXPECT_EQ(f.lblBuscar->text(), "Buscar en Nombre");
    EXPECT_EQ(Columna(f, 1), QStringList({"Mayorista", "Minorista", "Mueblería", "O'Brien"}));
    EXPECT_TRUE(f.SentenciaAbierta().endsWith("ORDER BY Nombre"));
}

// A typed backslash finds itself on both databases: MySQL's LIKE would take it for its escape and
// find "C:Datos" instead.
TEST_P(Buscar, ABackslashFindsItsRow) {
    ejecutar({"INSERT INTO ClientesActividades VALUES (7, 'C:\\D', 'Depósito C:\\Datos', 'CLIENTES', 1, 1)",
              "INSERT INTO ClientesActividades VALUES (8, 'C:D', 'Depósito C:Datos', 'CLIENTES', 1, 1)"});
    Pedir();
    frmBuscar f;
    // The first text matches in another letter case, the second is a backslash alone, and the
    // third is found only in the name.
    for (const char *texto : {"c:\\d", "\\", "\\datos"}) {
        f.txtBuscar->setText(QString::fromUtf8(texto));
        f.Buscar();
        EXPECT_EQ(Columna(f, 0), QStringList({"C:\\D"})) << texto;
    }
}

TEST_P(Buscar, WithoutTheSearchSwitchNothingIsQueriedAgain) {
    Pedir("");
    frmBuscar f;
    const QString primera = f.SentenciaAbierta();
    f.txtBuscar->setText("may");
    f.Buscar();
    f.ClickEncabezado(1);
    EXPECT_EQ(f.SentenciaAbierta(), primera);
    // Still four rows, where a search for "may" would have left one.
    EXPECT_EQ(Columna(f, 0).size(), 4);
    EXPECT_EQ(f.ColumnaBusqueda(), "Nombre") << "the find column still follows the header";
    f.txtBuscar->setText("Mi");
    // Find-next walks the rows already loaded, so it works with the switch off.
    f.BuscarSiguiente();
    EXPECT_EQ(Actual(f), "Minorista");
}

TEST_P(Buscar, TypeAheadAndFindNext) {
    Pedir();
    frmBuscar f;
    f.ClickEncabezado(1);
    f.TeclaEnGrilla('M');
    f.TeclaEnGrilla('u');
    EXPECT_EQ(f.txtBuscar->text(), "Mu");
    EXPECT_EQ(Actual(f), "Mueblería");
    // 8 is the backspace code: it drops the last letter and searches again from the top, which is
    // why the row goes back from Mueblería to Mayorista.
    f.TeclaEnGrilla(8);
    EXPECT_EQ(f.txtBuscar->text(), "M");
    EXPECT_EQ(Actual(f), "Mayorista");
    f.BuscarSiguiente();
    EXPECT_EQ(Actual(f), "Minorista");
    f.BuscarSiguiente();
    EXPECT_EQ(Actual(f), "Mueblería");
    EXPECT_TRUE(dialogos.shown().empty());
    // No row starting with "M" follows Mueblería, so this call reports the end; the next one wraps
    // round.
    f.BuscarSiguiente();
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "Se ha alcanzado el final de la búsqueda");
    EXPECT_EQ(dialogos.shown()[0].style, 64);
    f.BuscarSiguiente();
    EXPECT_EQ(Actual(f), "Mayorista") << "past the end it starts again at the first row";
    f.txtBuscar->setText("O'B");
    f.BuscarSiguiente();
    EXPECT_EQ(f.FilaActual(), -1) << "an apostrophe finds nothing";
    f.Fin();
    EXPECT_EQ(Actual(f), "O'Brien");
    f.Inicio();
    EXPECT_EQ(Actual(f), "Mayorista");
}

TEST_P(Buscar, ChoosingReturnsTheRowsValueAndLeavingReturnsNothing) {
    Pedir();
    {
        frmBuscar f;
        f.ClickEncabezado(1);
        f.TeclaEnGrilla('M');
        f.TeclaEnGrilla('I');
        // 13 is the Enter code and accepts the current row. "MI" has stopped on Minorista, so case
        // is ignored, and slot 0 receives its IdActividad, 2, from the hidden column.
        f.TeclaEnGrilla(13);
        EXPECT_EQ(sesion.ParametrosBusqueda[0], "2");
    }
    // The first window emptied the request and then left its answer in slot 0, so the slots are
    // filled afresh before each window.
    Pedir();
    {
        frmBuscar f;
        f.show();
        f.reject();
        EXPECT_EQ(sesion.ParametrosBusqueda[0], "");
    }
    Pedir();
    {
        frmBuscar f;
        f.txtBuscar->setText("nadie");
        f.Buscar();
        f.Elegir();
        EXPECT_EQ(sesion.ParametrosBusqueda[0], "") << "an empty result";
    }
}

TEST_P(Buscar, AFailingStatementIsShownAndTheWindowStaysUsable) {
    Pedir();
    // Only the statement is swapped; the rest of the request stays valid, so the failure comes
    // from the query alone.
    sesion.ParametrosBusqueda[0] = "SELECT Nada FROM NoExiste";
    frmBuscar f;
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, 48);
    EXPECT_EQ(dialogos.shown()[0].title, "");
    EXPECT_FALSE(dialogos.shown()[0].text.isEmpty());
    // The error must not linger after the dialog, or later code could take it for its own.
    EXPECT_FALSE(platform::ErrorState::isSet());
    // No rows were loaded, so each of these calls has to cope with an empty model; choosing then
    // returns an empty value.
    f.txtBuscar->setText("x");
    f.Buscar();
    f.BuscarSiguiente();
    f.TeclaEnGrilla('a');
    f.Elegir();
    EXPECT_EQ(sesion.ParametrosBusqueda[0], "");
}

INSTANTIATE_TEST_SUITE_P(Bases, Buscar, ::testing::Values(Base::Jet, Base::MySql), consultastest::nombreBase);

}  // namespace
