/*
 * Runs the selector of receipt states over a table of four rows: what it lists, how an id or a
 * position picks an entry, and the SQL condition the pick yields. The list is filled on
 * construction and depends on the session's current user, so a test that needs a user calls
 * Usuario before building the selector. Changes to the table made afterwards are seen after
 * Initialize.
 */
#include "SelectoresFixture.h"
#include "selectors/EstadosComprobante.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>

namespace {

using selectorestest::Items;

class Estados : public selectorestest::SelectoresTest {
protected:
    // The rows go in as 5, 2, 1, 7, which is neither id order nor name order, while the lists
    // expected below run 1, 2, 5, 7.
    void SetUp() override {
        SelectoresTest::SetUp();
        ejecutar({"INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (5, 'Anulado')",
                  "INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (2, 'Procesado')",
                  "INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (1, 'Pendiente')",
                  "INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (7, 'Entregado')"});
    }
    // Adds the user and makes it the session's current one. A null QVariant is stored as SQL NULL
    // and "" as an empty text, two cases the selector has to treat alike. The text is placed
    // between quotes as it stands, so it must hold no apostrophe.
    void Usuario(int id, const QVariant &estados) {
        ejecutar(QStringLiteral(
                     "INSERT INTO Usuarios (IdUsuario, Nombre, EstadosComprobantes) VALUES (%1, 'U', %2)")
                     .arg(id)
                     .arg(estados.isNull() ? QStringLiteral("NULL") : "'" + estados.toString() + "'"));
        sesion.IdUsuarioActual = id;
    }
};

TEST_F(Estados, WithoutAUserEveryStateIsOfferedUnderTodos) {
    sesion.IdUsuarioActual = -1;
    EstadosComprobante estados;
    EXPECT_EQ(Items(estados.cboEstados),
              QStringList({"(TODOS)=-1", "Pendiente=1", "Procesado=2", "Anulado=5", "Entregado=7"}));
    EXPECT_EQ(estados.cboEstados->currentIndex(), 0);
    // The chosen item carries -1, yet idEstado reports 0: the caller sees "no particular state".
    EXPECT_EQ(estados.idEstado(), 0);
    EXPECT_EQ(estados.TextoSeleccionado(), "(TODOS)");
    // The hosts' saved default -1 is the first item's own value.
    estados.SetidEstado(-1);
    EXPECT_EQ(estados.cboEstados->currentIndex(), 0);
}

TEST_F(Estados, AUsersRowBarsTheStatesItLists) {
    const struct {
        QVariant estados;
        QStringList ofrecidos;
    } casos[] = {
        {QVariant(), {"{Seleccionar}=0", "Pendiente=1", "Procesado=2", "Anulado=5", "Entregado=7"}},
        {"", {"{Seleccionar}=0", "Pendiente=1", "Procesado=2", "Anulado=5", "Entregado=7"}},
        {";2;;5;", {"{Seleccionar}=0", "Pendiente=1", "Entregado=7"}},
        {";2;", {"{Seleccionar}=0", "Pendiente=1", "Anulado=5", "Entregado=7"}},
        // Only the exact text of an id bars it.
        {";05;;7 ;", {"{Seleccionar}=0", "Pendiente=1", "Procesado=2", "Anulado=5", "Entregado=7"}},
    };
    int id = 10;
    for (const auto &caso : casos) {
        // A fresh id per case, from 11 up, gives each one its own row in Usuarios.
        Usuario(++id, caso.estados);
        EstadosComprobante estados;
        EXPECT_EQ(Items(estados.cboEstados), caso.ofrecidos) << caso.estados.toString().toStdString();
        EXPECT_EQ(estados.idEstado(), 0);
    }
    // The semicolons enclose an id on both sides, so the empty pieces between 2 and 5 must not
    // come out as ids.
    EXPECT_EQ(EstadosComprobante::EstadosExcluidos(";2;;5;"), QStringList({"2", "5"}));
}

// An empty list bars nothing, but a missing row leaves just the placeholder.
TEST_F(Estados, AUserWhoseBarsCannotBeReadIsOfferedNoState) {
    // A user id without a row in Usuarios.
    sesion.IdUsuarioActual = 9;
    EstadosComprobante sinFila;
    EXPECT_EQ(Items(sinFila.cboEstados), QStringList{"{Seleccionar}=0"});
    // The states cannot be read.
    Usuario(3, "");
    // Dropped before construction so that the query itself fails; the selector must still be built
    // and give the neutral condition.
    ejecutar("DROP TABLE EstadoDeComprobantes");
    EstadosComprobante sinEstados;
    EXPECT_EQ(Items(sinEstados.cboEstados), QStringList{"{Seleccionar}=0"});
    QString prefijo = "p";
    EXPECT_EQ(sinEstados.GetSQL(prefijo, "IdEstado"), " AND 1=1 ");
}

TEST_F(Estados, NoStatesAtAll) {
    ejecutar("DELETE FROM EstadoDeComprobantes");
    EstadosComprobante general;
    EXPECT_EQ(Items(general.cboEstados), QStringList{"(Vacío)=-1"});
    EXPECT_EQ(general.idEstado(), 0);
    QString prefijo;
    EXPECT_EQ(general.GetSQL(prefijo, "IdEstado"), " AND 1=1 ");
    Usuario(4, "");
    EstadosComprobante deUsuario;
    EXPECT_EQ(Items(deUsuario.cboEstados), QStringList{"{Seleccionar}=0"});
}

TEST_F(Estados, ConditionOnTheChosenState) {
    Usuario(1, "");
    EstadosComprobante estados;
    // State 0 adds no restriction but still turns "f" into "f.". " p " is trimmed and dotted,
    // while a prefix of blanks alone stays as given and ends up inside the condition.
    const struct {
        int estado;
        QString prefijo, prefijoDespues, condicion;
    } casos[] = {
        {0, "f", "f.", " AND 1=1 "},
        {7, " p ", "p.", " AND p.IdEstado = 7"},
        {2, "", "", " AND IdEstado = 2"},
        {2, "   ", "   ", " AND    IdEstado = 2"},
    };
    for (const auto &caso : casos) {
        estados.SetidEstado(caso.estado);
        // GetSQL rewrites its first argument, hence a copy to compare afterwards.
        QString prefijo = caso.prefijo;
        EXPECT_EQ(estados.GetSQL(prefijo, "IdEstado"), caso.condicion) << caso.estado;
        EXPECT_EQ(prefijo, caso.prefijoDespues);
    }
}

TEST_F(Estados, WritingAnIdSelectsItsStateOrNone) {
    Usuario(1, ";5;");
    EstadosComprobante estados;
    const struct {
        int escrito, leido;
        QString texto;
    } casos[] = {
        {2, 2, "Procesado"},
        {7, 7, "Entregado"},
        {0, 0, "{Seleccionar}"},
        // Barred, deleted or never there: no state, never the last item.
        {5, 0, "{Seleccionar}"},
        {99, 0, "{Seleccionar}"},
        {-1, 0, "{Seleccionar}"},
    };
    for (const auto &caso : casos) {
        // State 7 is the last item, so starting there shows that a refused id drops the earlier
        // choice instead of keeping it.
        estados.SetidEstado(7);
        estados.SetidEstado(caso.escrito);
        EXPECT_EQ(estados.idEstado(), caso.leido) << caso.escrito;
        EXPECT_EQ(estados.TextoSeleccionado(), caso.texto) << caso.escrito;
    }
}

TEST_F(Estados, PositionOutsideTheListIsAnErrorThatChangesNothing) {
    EstadosComprobante estados;
    // Position 0 is the leading entry, so position 2 is Procesado, whose id is also 2. Of the five
    // items the last is at 4: position 9 raises error 380, while -1 is accepted and leaves nothing
    // chosen, with an empty text.
    estados.SetcboIndex(2);
    EXPECT_EQ(estados.idEstado(), 2);
    EXPECT_EQ(testsupport::vbErrorNumberOf([&estados] { estados.SetcboIndex(9); }), 380);
    EXPECT_EQ(estados.idEstado(), 2);
    estados.SetcboIndex(-1);
    EXPECT_EQ(estados.idEstado(), 0);
    EXPECT_EQ(estados.TextoSeleccionado(), "");
}

TEST_F(Estados, InitializeShowsTheNewListFromTheTop) {
    EstadosComprobante estados;
    estados.SetidEstado(7);
    ejecutar("INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (3, 'En preparación')");
    estados.Initialize();
    // Id 3 falls between 2 and 5, so it lands at position 3, after the leading entry and states 1
    // and 2.
    EXPECT_EQ(Items(estados.cboEstados).at(3), "En preparación=3");
    EXPECT_EQ(estados.cboEstados->currentIndex(), 0);
}

}  // namespace
