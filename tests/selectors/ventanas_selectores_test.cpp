// The selection windows and controls driven as a user does, with scripted answers, and grabbed
// to PNG (TRAMVALE_CAPTURAS) at 1,024 x 768.
#include "SelectoresFixture.h"
#include "controls/InputBox.h"
#include "controls/frmBuscar2.h"
#include "platform/db/Recordset.h"
#include "selectors/AddRemoveItems.h"
#include "selectors/Clientes.h"
#include "selectors/ElegirComodin.h"
#include "selectors/ProveedorHabitual.h"
#include "selectors/VornFiltro.h"
#include "selectors/clsComodines.h"
#include "selectors/clsFiltros.h"
#include "selectors/frmComodines.h"
#include "support/Captura.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using platform::MsgAnswer::No;
using platform::MsgAnswer::Yes;

// Seeds two companies: 1, which the tests work as, and 4, which owns one brand and one additional
// field. A query that forgot the company filter would bring up 'Ajena' or 'Ajeno' and break the
// expected lists.
class Ventanas : public selectorestest::SelectoresTest {
protected:
    // The base set-up runs first, and the rows are inserted afterwards through its helper.
    // Customer ids and numbers differ on purpose (supplier '100' has id 4), so a test can tell
    // which of the two a control returns.
    void SetUp() override {
        SelectoresTest::SetUp();
        ejecutar({
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (1, 1, '001', 'C', 'Juan "
            "Perez')",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (2, 1, '002', 'C', 'Ana "
            "Juarez')",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (4, 1, '100', 'P', "
            "'Molino Juan')",
            "INSERT INTO Marcas (IdMarca, Codigo, Nombre, Empresa) VALUES (1, 'PLA', 'Playadito', 1)",
            "INSERT INTO Marcas (IdMarca, Codigo, Nombre, Empresa) VALUES (2, 'DON', 'Don''t Stop', 1)",
            "INSERT INTO Marcas (IdMarca, Codigo, Nombre, Empresa) VALUES (3, 'AJE', 'Ajena', 4)",
            "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Orden, Empresa) VALUES (1, 'CLIENTES', 'Zona', "
            "1, 1)",
            "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Orden, Empresa) VALUES (2, 'CLIENTES', 'CURP', "
            "2, 1)",
            "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Orden, Empresa) VALUES (3, 'CLIENTES', "
            "'Ajeno', 1, 4)",
        });
    }

    // While the shared lookup window is up: chooses the row whose second column is `nombre`, or
    // cancels when it is empty; the statement it opened is kept.
    void ResponderBusqueda(const QString &nombre) {
        // The zero timer fires when an event loop next runs, which is the one of the modal lookup.
        // So this must be called before the click that opens the window, and the name is captured
        // by value because this method has returned by then.
        QTimer::singleShot(0, [this, nombre] {
            frmBuscar2 &v = frmBuscar2::Instancia();
            sentenciaBusqueda = v.SentenciaBase();
            if (nombre.isEmpty()) return v.reject();
            // There is no break, so the last of several equal names would win. A name that is not
            // listed leaves the current row as it was, and the window is still closed as if that
            // row had been chosen.
            for (int fila = 0; fila < v.Modelo().rowCount(); ++fila)
                if (v.Modelo().Valor(fila, 1).toString() == nombre)
                    v.DataGrid->setCurrentIndex(v.Modelo().index(fila, 0));
            v.CloseSearch();
        });
    }

    // A window of 1,024 x 768 holding the controls, as a host places them, grabbed to PNG.
    static void CapturarEnVentana(std::initializer_list<QWidget *> controles, const QString &nombre) {
        // The controls become children of this local window through its layout. Some callers pass
        // controls that live on their own stack, so ownership must be undone before the window
        // goes out of scope.
        QWidget ventana;
        auto *columna = new QVBoxLayout(&ventana);
        for (QWidget *control : controles) {
            // Fixes the size the control gave itself as its minimum; otherwise the layout could
            // squeeze it and the picture would not show its own layout.
            control->setMinimumSize(control->size());
            columna->addWidget(control, 0, Qt::AlignLeft);
        }
        columna->addStretch(1);
        ventana.resize(1024, 768);
        ventana.show();
        testsupport::Capturar(&ventana, nombre);
        // A QWidget deletes its children when destroyed. Without this step the window would delete
        // controls that the test still holds, and stack controls would be destroyed twice.
        // Controls made with new go back to the caller, who must delete them.
        for (QWidget *control : controles) control->setParent(nullptr);
    }

    // Written from the timer while the lookup is up, so it is meaningful once the click that
    // opened the lookup has returned. It keeps the last statement until another search replaces
    // it.
    QString sentenciaBusqueda;
};

TEST_F(Ventanas, AdministrationWindowAddsRenamesAndDeletesByTheOptionsTag) {
    clsComodines c;
    c.OpenClass(1, "CLIENTES");
    frmComodines w;
    w.SetClass(&c);
    // The tag is given in lower case and shown in upper case, which is also how the rows are
    // stored.
    w.SetTable("clientes");
    EXPECT_EQ(w.windowTitle(), "Campos Adicionales");
    EXPECT_EQ(w.txtTabla->text(), "CLIENTES");
    // Builds "name=id" for the options in view. Hidden ones are skipped, since an option button
    // may exist without standing for a listed field.
    const auto visibles = [&w] {
        QStringList nombres;
        for (QRadioButton *o : w.optComodin)
            if (!o->isHidden())
                nombres << frmComodines::NombreDe(o) + '=' + QString::number(frmComodines::IdDe(o));
        return nombres;
    };
    EXPECT_EQ(visibles(), QStringList({"Zona=1", "CURP=2"}));
    // The selection is a position, not an id: 0 is the first option, 'Zona', whose id is 1.
    EXPECT_EQ(w.ComodinSeleccionado(), 0);
    // Picks by name because positions change as fields come and go. The tests call it again before
    // each action on 'CURP', as a fill puts the selection back on the first option.
    const auto elegir = [&w](const QString &nombre) {
        for (QRadioButton *o : w.optComodin)
            if (!o->isHidden() && frmComodines::NombreDe(o) == nombre) o->setChecked(true);
    };

    // The answer is queued before the click, because the click does not return until the input box
    // has been answered.
    dialogos.answerInput(QString("Teléfono & fax"));
    w.cmdActions[0]->click();
    // The new field gets id 4, one past the highest in the table, which is 3 and belongs to
    // company 4. It is listed last for now.
    EXPECT_EQ(visibles(), QStringList({"Zona=1", "CURP=2", "Teléfono & fax=4"}));
    // Qt takes a single & in a button's text as a shortcut mark, so the caption doubles it.
    // NombreDe gives back the name with one &, as the list above shows.
    EXPECT_EQ(w.optComodin[2]->text(), "Teléfono && fax");
    EXPECT_EQ(w.ComodinSeleccionado(), 0);
    dialogos.answerInput(std::nullopt);  // cancelled: nothing added
    w.cmdActions[0]->click();
    EXPECT_EQ(visibles().size(), 3);

    // Renaming a field: it is found by its option's tag.
    elegir("CURP");
    dialogos.answerInput(QString("CURP del titular"));
    w.cmdActions[2]->click();
    EXPECT_EQ(consultar("SELECT Nombre FROM Comodines WHERE IdComodin = 2").toString(), "CURP del titular");
    EXPECT_EQ(dialogos.shown().back().text, "Nombre del Campo:");
    elegir("CURP del titular");
    // A cancelled input box is nullopt, not an empty text, and must leave the stored name
    // untouched.
    dialogos.answerInput(std::nullopt);
    w.cmdActions[2]->click();
    EXPECT_EQ(consultar("SELECT Nombre FROM Comodines WHERE IdComodin = 2").toString(), "CURP del titular");

    // Deleting asks first; no keeps the field and still fills the list again.
    elegir("CURP del titular");
    dialogos.answer(No);
    w.cmdActions[1]->click();
    EXPECT_EQ(dialogos.shown().back().text, "¿ Confirma ?");
    EXPECT_EQ(dialogos.shown().back().title, "Confirmacion");
    EXPECT_EQ(visibles().size(), 3);
    EXPECT_EQ(w.ComodinSeleccionado(), 0);
    elegir("CURP del titular");
    dialogos.answer(Yes);
    w.cmdActions[1]->click();
    // Read again, the set puts the new field, which has no order, first.
    EXPECT_EQ(visibles(), QStringList({"Teléfono & fax=4", "Zona=1"}));
    EXPECT_EQ(w.ComodinSeleccionado(), 0);
    EXPECT_EQ(consultar("SELECT Count(*) FROM Comodines WHERE IdComodin = 3").toInt(),
              1);  // another company's
    // An answer left in the queue would mean that one of the questions above was never asked.
    EXPECT_EQ(dialogos.pendingAnswers(), 0u);
    w.show();
    testsupport::Capturar(&w, "frmComodines");
}

TEST_F(Ventanas, AdministrationWindowOfATagWithoutFieldsDoesNothing) {
    clsComodines c;
    c.OpenClass(1, "PRODUCTOS");
    frmComodines w;
    w.SetClass(&c);
    // With no fields there is no first option to select, so the position is -1 instead of 0.
    EXPECT_EQ(w.ComodinSeleccionado(), -1);
    // Deleting asks for confirmation even with nothing chosen, so an answer is needed. The Yes
    // then has no field to act on, and the three seeded rows stay.
    dialogos.answer(Yes);
    w.cmdActions[1]->click();
    w.cmdActions[2]->click();  // no field chosen: no name asked
    // The single dialog is the confirmation of the delete button; the rename button returned
    // before showing its input box.
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(consultar("SELECT Count(*) FROM Comodines").toInt(), 3);
    EXPECT_EQ(w.VScroll->maximum(), 0);
}

// However many fields, the bar reaches the last and the panel holds it (past 133 fields the
// designed panel would cut the later ones away).
TEST_F(Ventanas, AdministrationWindowScrollsToTheLastFieldWhateverTheCount) {
    // Holds the number of fields, the bar's expected maximum, and that maximum after one field is
    // deleted. A bar step is not one field: going from 30 to 29 lowers the maximum from 11 to 10,
    // while going from 200 to 199 leaves it at 112.
    struct Caso {
        int campos, maximo, maximoTrasBorrar;
    };
    for (const Caso caso : {Caso{30, 11, 10}, Caso{200, 112, 112}}) {
        SCOPED_TRACE(caso.campos);
        // The second case uses ids from 10 again, so the rows left by the first must go or they
        // would be counted and repeated.
        ejecutar("DELETE FROM Comodines WHERE Tabla = 'PRODUCTOS'");
        // Ids start at 10 to stay clear of the seeded 1 to 3. The id is also the order, so the
        // last option is the highest id: 'Campo 39' for 30 fields and 'Campo 209' for 200.
        for (int i = 10; i < 10 + caso.campos; ++i)
            ejecutar(QString("INSERT INTO Comodines (IdComodin, Tabla, Nombre, Orden, Empresa) VALUES (%1, "
                             "'PRODUCTOS', 'Campo %1', %1, 1)")
                         .arg(i));
        clsComodines c;
        c.OpenClass(1, "PRODUCTOS");
        frmComodines w;
        w.SetClass(&c);
        w.SetTable("productos");
        w.show();
        // This has to stop the test on failure, since back() on an empty list is undefined.
        ASSERT_EQ(w.optComodin.size(), size_t(caso.campos));
        QRadioButton *ultima = w.optComodin.back();
        EXPECT_EQ(frmComodines::NombreDe(ultima), QString("Campo %1").arg(9 + caso.campos));
        // In view: inside the visible window, and inside the panel that carries it.
        const auto aLaVista = [&] {
            // The option's position is translated into the container's coordinates, which takes
            // the panel's scroll offset into account. The second check is needed because a parent
            // clips its children: an option past the panel's edge is invisible even when its
            // position falls inside the container.
            const QRect enContenedor(ultima->mapTo(w.picContainer, QPoint(0, 0)), ultima->size());
            return w.picContainer->rect().contains(enContenedor) &&
                   w.picComodines->rect().contains(ultima->geometry());
        };
        EXPECT_FALSE(aLaVista());
        EXPECT_EQ(w.VScroll->minimum(), 0);
        EXPECT_EQ(w.VScroll->maximum(), caso.maximo);
        // One step short of the end must still hide the last field. This proves that the maximum
        // is the smallest that works, not merely large enough.
        w.VScroll->setValue(w.VScroll->maximum() - 1);
        EXPECT_FALSE(aLaVista());
        w.VScroll->setValue(w.VScroll->maximum());
        EXPECT_TRUE(aLaVista());
        // A step is 630 twips, and at 15 twips a pixel that is 42 pixels. The panel ends at -462
        // for a maximum of 11 and at -4704 for 112.
        EXPECT_EQ(w.picComodines->y(), -630 * caso.maximo / 15);
        testsupport::Capturar(&w, QString("frmComodines_%1").arg(caso.campos));
        // A fill after deleting keeps the bar within the fields listed, back at its start.
        dialogos.answer(Yes);
        w.cmdActions[1]->click();
        EXPECT_EQ(w.VScroll->value(), 0);
        EXPECT_EQ(w.picComodines->y(), 0);
        EXPECT_EQ(w.VScroll->maximum(), caso.maximoTrasBorrar);
    }
}

TEST_F(Ventanas, TheAdministrationToolOpensModallyOverTheInstance) {
    clsComodines c;
    c.OpenClass(1, "clientes");
    QStringList visto;
    // Queued before the window opens, because ShowAdministrationTool blocks until it closes. The
    // references captured stay valid, as the lambda runs inside that call.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<frmComodines *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        visto << w->Table() << frmComodines::NombreDe(w->optComodin[0]);
        // This button closes the window; without the click the modal call would never return and
        // the test would hang.
        w->cmdActions[3]->click();
    });
    c.ShowAdministrationTool();
    EXPECT_EQ(visto, QStringList({"CLIENTES", "Zona"}));
    EXPECT_EQ(c.GetIdComodinByaName("CURP"), 2);  // still usable
}

TEST_F(Ventanas, ChooserListCountsOnlyWhileTheBoxIsTicked) {
    ElegirComodin control;
    EXPECT_TRUE(control.UsaComodines());
    platform::db::Recordset definiciones;
    definiciones.open("SELECT IdComodin, Nombre FROM Comodines WHERE Empresa = 1 ORDER BY Orden", *conexion);
    control.CargarCombo(definiciones);
    EXPECT_EQ(selectorestest::Items(control.cboComodines), QStringList({"Zona=1", "CURP=2"}));
    EXPECT_EQ(control.ComodinItemData(), -1);  // nothing selected
    // Takes an id, not a position: 2 selects 'CURP', which is the second item at index 1.
    control.Posicionarse(2);
    EXPECT_EQ(control.ComodinItemData(), 2);
    EXPECT_EQ(control.ComodinNombre(), "CURP");
    // Unticking hides the choice from callers (-1 and an empty name) but does not lose it: ticking
    // the box again below brings back id 2.
    control.SetUsaComodines(false);
    EXPECT_FALSE(control.cboComodines->isEnabled());
    EXPECT_EQ(control.ComodinItemData(), -1);
    EXPECT_EQ(control.ComodinNombre(), "");
    control.chkUsarComodines->click();
    EXPECT_TRUE(control.cboComodines->isEnabled());
    EXPECT_EQ(control.ComodinItemData(), 2);
    // An id that is not in the list clears the selection instead of keeping the previous one.
    control.Posicionarse(99);
    EXPECT_EQ(control.ComodinItemData(), -1);

    platform::db::Recordset vacio;
    vacio.open("SELECT IdComodin, Nombre FROM Comodines WHERE 1 = 2", *conexion);
    // The two ways of filling differ on an empty set: CargarCombo leaves the old items in place,
    // while LlenarCombo empties the list and returns 0.
    control.CargarCombo(vacio);
    EXPECT_EQ(control.cboComodines->count(), 2);  // kept
    EXPECT_EQ(ElegirComodin::LlenarCombo(control.cboComodines, vacio, "IdComodin", "Nombre"), 0);
    EXPECT_EQ(control.cboComodines->count(), 0);

    // Order 9 puts the Null name after 'Zona' and 'CURP', so two items are already listed when the
    // error comes.
    ejecutar(
        "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Orden, Empresa) VALUES (5, 'CLIENTES', NULL, 9, "
        "1)");
    platform::db::Recordset conNulo;
    conNulo.open("SELECT IdComodin, Nombre FROM Comodines WHERE Empresa = 1 ORDER BY Orden", *conexion);
    try {
        ElegirComodin::LlenarCombo(control.cboComodines, conNulo, "IdComodin", "Nombre");
        ADD_FAILURE() << "a Null name was listed";
    } catch (const platform::VbError &e) {
        // 94 is the Visual Basic error "Invalid use of Null".
        EXPECT_EQ(e.number(), 94);
    }
    EXPECT_EQ(control.cboComodines->count(), 2);  // the items before the failure stay
}

TEST_F(Ventanas, ChooserCaptionMovesTheListAndTheBox) {
    ElegirComodin control;
    control.SetLabel("Campo");
    const int lista = control.ListaLeft();
    // Measured in twips: the box starts 1575 plus 150 past the left edge of the list, so it moves
    // along whenever the caption pushes the list.
    EXPECT_EQ(control.CasillaLeft(), lista + 1575 + 150);
    EXPECT_GE(control.AnchoTwips(), control.CasillaLeft() + 2175 + 120);
    control.SetLabel("Un campo adicional de nombre largo");
    EXPECT_GT(control.ListaLeft(), lista);
    // Widget geometry is in pixels and the Left and Ancho methods answer in twips, 15 to the
    // pixel. The equality requires twip values that fall on whole pixels.
    EXPECT_EQ(control.cboComodines->x() * 15, control.ListaLeft());
    EXPECT_EQ(control.width() * 15, control.AnchoTwips());
    platform::db::Recordset definiciones;
    definiciones.open("SELECT IdComodin, Nombre FROM Comodines WHERE Empresa = 1 ORDER BY Orden", *conexion);
    control.CargarCombo(definiciones);
    control.Posicionarse(1);
    auto *sinUso = new ElegirComodin;
    sinUso->SetLabel("Campo");
    sinUso->SetUsaComodines(false);
    CapturarEnVentana({&control, sinUso}, "ElegirComodin");
    // CapturarEnVentana took its parent away, so nothing else would free it.
    delete sinUso;
}

TEST_F(Ventanas, CustomerRangeSearchesEachEndAndTheAllOptionEmptiesThem) {
    Clientes control;
    EXPECT_EQ(control.optBetweenCliente[0]->text(), "Todos los Clientes");
    EXPECT_FALSE(control.fraClientes->isEnabled());
    // The type changes the captions here and, further down, the Tipo condition of the lookup.
    control.SetTipoCliente("P");
    EXPECT_EQ(control.optBetweenCliente[0]->text(), "Todos los Proveedores");
    EXPECT_EQ(control.optBetweenCliente[1]->text(), "Seleccionar Proveedor");
    control.SetTipoCliente("C");
    EXPECT_EQ(control.optBetweenCliente[1]->text(), "Seleccionar Cliente");
    control.optBetweenCliente[1]->click();
    EXPECT_TRUE(control.fraClientes->isEnabled());
    EXPECT_TRUE(control.ibxClientes[0]->Enabled());

    ResponderBusqueda("Ana Juarez");
    control.cmdFind[1]->click();
    // The statement carries the company and the type, so the supplier 'Molino Juan' cannot turn up
    // among the customers. Its first column goes to the box and its second to the label.
    EXPECT_EQ(sentenciaBusqueda, "SELECT Numero, Nombre FROM Clientes WHERE Empresa= 1 AND Tipo = 'C'");
    EXPECT_EQ(control.ibxClientes[1]->Text(), "002");
    EXPECT_EQ(control.lblClientes[1]->text(), "Ana Juarez");
    ResponderBusqueda("Juan Perez");
    // 112 is the key code of F1, which opens the same lookup as the button beside the box.
    int f1 = 112, shift = 0;
    control.ibxClientes[0]->AlPresionarTecla(f1, shift);
    EXPECT_EQ(control.ibxClientes[0]->Text(), "001");
    EXPECT_EQ(control.lblClientes[0]->text(), "Juan Perez");
    auto *todos = new Clientes;
    todos->SetTipoCliente("P");
    CapturarEnVentana({&control, todos}, "Clientes");
    delete todos;

    // A cancelled search empties its end.
    ResponderBusqueda("");
    control.cmdFind[1]->click();
    EXPECT_EQ(control.ibxClientes[1]->Text(), "");
    EXPECT_EQ(control.lblClientes[1]->text(), "");
    // Going back to "all" clears the number and the name of the first end and disables its box, so
    // no stale range remains behind the option.
    control.optBetweenCliente[0]->click();
    EXPECT_EQ(control.ibxClientes[0]->Text(), "");
    EXPECT_EQ(control.lblClientes[0]->text(), "");
    EXPECT_FALSE(control.ibxClientes[0]->Enabled());
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Ventanas, PickListAddsOnceFromTheCompanysRowsAndRemovesOnYes) {
    ejecutar({"CREATE TABLE MarcasRelacion (IdDueno LONG, IdMarca LONG)",
              "INSERT INTO MarcasRelacion (IdDueno, IdMarca) VALUES (10, 1)"});
    AddRemoveItems lista;
    lista.SetTable("Marcas");
    lista.SetFieldsNames("IdMarca,Nombre");
    lista.SetFieldsWidths("600,2400");
    lista.SetIdField("IdMarca");
    lista.SetOrder("Nombre");
    // This condition narrows the lookup, not the rows already related: 'Playadito' has code 'PLA'
    // and is still listed below, because the relation table links it to owner 10.
    lista.SetWhere("Codigo <> 'PLA'");
    lista.SetTableRelation("MarcasRelacion");
    lista.SetTableRelationIdField("IdDueno");
    lista.SetTableRelationIdValue(10);
    lista.OpenDB();
    lista.ShowRows();
    ASSERT_EQ(lista.RowCount(), 1);

    ResponderBusqueda("Don't Stop");
    lista.cmdImpuestosInternos[0]->click();
    // The host's condition comes first and the company is added after it; the two spaces after AND
    // are part of the exact text compared.
    EXPECT_EQ(sentenciaBusqueda, "SELECT IdMarca, Nombre FROM Marcas WHERE Codigo <> 'PLA' AND  Empresa = 1");
    EXPECT_EQ(lista.FillArray(), (std::vector<QStringList>{{"1", "Playadito"}, {"2", "Don't Stop"}}));
    // Choosing a row that is already listed adds nothing and shows no message.
    ResponderBusqueda("Don't Stop");
    lista.cmdImpuestosInternos[0]->click();
    EXPECT_EQ(lista.RowCount(), 2);  // already listed
    ResponderBusqueda("");
    lista.cmdImpuestosInternos[0]->click();
    EXPECT_EQ(lista.RowCount(), 2);
    EXPECT_TRUE(dialogos.shown().empty());
    CapturarEnVentana({&lista}, "AddRemoveItems");

    lista.lvwList->setCurrentItem(lista.lvwList->topLevelItem(1));
    dialogos.answer(No);
    lista.cmdImpuestosInternos[1]->click();
    EXPECT_EQ(lista.RowCount(), 2);
    EXPECT_EQ(dialogos.shown().back().text, "¿Desea quitar 2 registro de la lista?");
    // 36 is the Visual Basic sum of the Yes/No buttons (4) and the question icon (32).
    EXPECT_EQ(dialogos.shown().back().style, 36);
    dialogos.answer(Yes);
    lista.cmdImpuestosInternos[1]->click();
    EXPECT_EQ(lista.FillArray(), (std::vector<QStringList>{{"1", "Playadito"}}));
    lista.Clear();
    EXPECT_EQ(lista.RowCount(), 0);
    lista.cmdImpuestosInternos[1]->click();  // nothing selected: nothing asked
    // The two dialogs are the No and the Yes above; a removal with no selection adds none.
    EXPECT_EQ(dialogos.shown().size(), 2u);
}

TEST_F(Ventanas, PickListWritesNamesSafely) {
    AddRemoveItems lista;
    lista.SetTable("Marcas");
    // The blank after the comma is dropped and the one inside the name is kept, so that name needs
    // brackets in the statement.
    lista.SetFieldsNames("IdMarca, Nombre Largo");
    lista.SetIdField("IdMarca");
    lista.SetOrder("Nombre");
    lista.SetTableRelation("Rel");
    lista.SetTableRelationIdField("IdDueno");
    // A text value is written as one quoted literal, so the OR stays part of the value compared
    // and does not become a condition.
    lista.SetTableRelationIdValue(QString("10 OR 1=1"));
    EXPECT_EQ(lista.SentenciaRelacionados().value_or("-"),
              "SELECT IdMarca, [Nombre Largo] FROM Marcas WHERE IdMarca IN (SELECT IdMarca FROM Rel WHERE "
              "IdDueno = '10 "
              "OR 1=1')");
    lista.SetTableRelationIdValue(10);
    // A name containing a closing bracket cannot be put between brackets, so no statement is built
    // at all, and ShowRows below has nothing to run.
    lista.SetTableRelation("Rel]; DROP TABLE Marcas; --");
    EXPECT_FALSE(lista.SentenciaRelacionados().has_value());
    lista.SetFieldsNames("IdMarca");
    lista.SetFieldsWidths("");
    lista.ShowRows();  // nothing shown, nothing run
    EXPECT_EQ(consultar("SELECT Count(*) FROM Marcas").toInt(), 3);
    lista.SetFieldsNames("IdMarca,Nombre");
    lista.SetFieldsWidths("600");
    try {
        lista.OpenDB();
        ADD_FAILURE() << "fewer widths than names";
    } catch (const platform::VbError &e) {
        // 9 is the Visual Basic error "Subscript out of range": two names are given but a single
        // width.
        EXPECT_EQ(e.number(), 9);
    }
}

TEST_F(Ventanas, UsualSupplierSaysWhyItIsNotValid) {
    ProveedorHabitual control;
    EXPECT_EQ(control.ibxProveedor->BrowseSQL(),
              "SELECT Numero, Nombre FROM Clientes WHERE Tipo = 'P' AND Empresa = 1");
    EXPECT_FALSE(control.Validated());
    control.SetText("999");
    // Leaving the box is what looks the number up; Validated then reports the result of that
    // lookup.
    control.ibxProveedor->AlSalir();
    EXPECT_FALSE(control.Validated());
    // A number typed but the box not yet left: the last result stands.
    control.SetText("100");
    EXPECT_FALSE(control.Validated());
    control.ibxProveedor->AlSalir();
    EXPECT_TRUE(control.Validated());
    // One message for each of the three failed checks: empty, not found, and not looked up again.
    // Leaving the box and the check that passed show none.
    ASSERT_EQ(dialogos.shown().size(), 3u);
    EXPECT_EQ(dialogos.shown()[0].text, "Ingrese un Proveedor");
    // In Visual Basic's message styles 64 is the information icon and 48, expected for the number
    // not found, the exclamation icon.
    EXPECT_EQ(dialogos.shown()[0].style, 64);
    EXPECT_EQ(dialogos.shown()[1].text, "Proveedor no Encontrado");
    EXPECT_EQ(dialogos.shown()[1].style, 48);
    EXPECT_EQ(control.height() * 15, 975);
    EXPECT_EQ(control.width(), control.lblProveedor->x() + control.lblProveedor->width() + 8);
    control.SetBarato(true);
    control.InitControl();
    EXPECT_EQ(control.Text(), "");
    EXPECT_EQ(control.Label(), "");
    EXPECT_FALSE(control.Barato());
    ResponderBusqueda("Molino Juan");
    control.cmdFind->click();
    EXPECT_EQ(control.Text(), "100");
    control.ibxProveedor->AlSalir();
    // The box holds the supplier's number, '100', and the tag its IdCliente, 4, which is resolved
    // on leaving the box.
    EXPECT_EQ(control.Tag(), "4");
    CapturarEnVentana({&control}, "ProveedorHabitual");
}

TEST_F(Ventanas, FilterRowsLinedUp) {
    ejecutar("INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (1, 'Almacen', -1, 1)");
    auto *clientes = new VornFiltro, *productos = new VornFiltro, *marcas = new VornFiltro;
    clsFiltros filtros;
    // Type "P" sets both the row's subject and its fixed condition, which is kept apart from what
    // the user types.
    filtros.FiltroClientesProveedores(*clientes, "P", "Nombre", "");
    filtros.FiltroProductos(*productos, "");
    filtros.FiltroMarcas(*marcas, "nombre");
    marcas->SetExactMatch(true);
    marcas->SetValue("Playadito");
    productos->SetStatus(false);
    EXPECT_EQ(clientes->Subject(), "Proveedor");
    EXPECT_EQ(clientes->WhereSQL(), "Tipo = 'P'");
    // The subjects differ in length, so the rows would start their "contiene" lists at different
    // places; this gives the three a common one.
    filtros.AlignPoints2({clientes, productos, marcas});
    EXPECT_EQ(clientes->ContieneLeft(), productos->ContieneLeft());
    EXPECT_EQ(clientes->ContieneLeft(), marcas->ContieneLeft());
    CapturarEnVentana({clientes, productos, marcas}, "VornFiltro");
    delete clientes;
    delete productos;
    delete marcas;
}

}  // namespace
