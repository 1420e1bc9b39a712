/*
 * Tests the class that manages user-defined extra fields and the values stored for them.
 * Definitions live in Comodines, by tag and company; values live in ComodinesValores, keyed by
 * field and by two numbers for the owner row. OpenClass loads a set of definitions, and listing,
 * adding and storing values depend on it, while look-ups and the deletion of a single value work
 * without it. Messages to the user are read from captured dialogs, and logged deletions from a
 * captured activity log.
 */
#include "SelectoresFixture.h"
#include "platform/db/HeldWork.h"
#include "selectors/clsComodines.h"
#include "session/RegistroActividad.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class Comodines : public selectorestest::SelectoresTest {
protected:
    void SetUp() override {
        SelectoresTest::SetUp();
        // The last two numbers are the order and the company. Field 2 sorts before field 1, has
        // Null flags and carries blanks around its name; field 3 repeats the name Zona for company
        // 4.
        ejecutar({"INSERT INTO Comodines VALUES (1, 'CLIENTES', 'Zona', 'S', 'S', 2, 1)",
                  "INSERT INTO Comodines VALUES (2, 'CLIENTES', ' Curp ', NULL, NULL, 1, 1)",
                  "INSERT INTO Comodines VALUES (3, 'CLIENTES', 'Zona', 'N', 'S', 1, 4)",
                  "INSERT INTO Comodines VALUES (4, 'PRODUCTOS', 'Color', 'N', 'S', 1, 1)"});
        // The writer captures this fixture, so TearDown has to replace it with an empty one before
        // the fixture is destroyed.
        mMainTramvale::EstablecerEscritorActividad(
            [this](long accion, const QString &texto) { registro.emplace_back(accion, texto); });
    }
    void TearDown() override {
        mMainTramvale::EstablecerEscritorActividad({});
        SelectoresTest::TearDown();
    }
    // The definitions the open set lists, as "id:name".
    static QStringList Definiciones(clsComodines &c) {
        std::vector<std::int32_t> ids;
        QStringList nombres, obligatorios, modificables;
        // Starts at -1 so that the comparison with the size fails if the call leaves it unwritten.
        std::int32_t cantidad = -1;
        EXPECT_EQ(c.GetComodines(ids, nombres, cantidad, obligatorios, modificables), 0);
        EXPECT_EQ(cantidad, static_cast<std::int32_t>(ids.size()));
        QStringList lista;
        // Two letters follow the name, required and then modifiable: "4:Color:NS" is not required
        // but can be modified.
        for (size_t i = 0; i < ids.size(); ++i)
            lista << QString::number(ids[i]) + ':' + nombres[int(i)] + ':' + obligatorios[int(i)] +
                         modificables[int(i)];
        return lista;
    }
    int Valores(const QString &condicion = "1=1") {
        return consultar("SELECT Count(*) FROM ComodinesValores WHERE " + condicion).toInt();
    }

    std::vector<std::pair<long, QString>> registro;
};

TEST_F(Comodines, DefinitionsOfTheTagAndCompanyInTheirOrder) {
    clsComodines c;
    c.SetTable("clientes");
    EXPECT_EQ(c.Table(), "CLIENTES");
    EXPECT_EQ(Definiciones(c), QStringList());  // not open yet
    c.OpenClass(1, QString());
    // Field 2 leads because its order is 1, and its Null flags read as N. Field 3 is absent, being
    // of company 4. Passing QString() keeps the tag given to SetTable.
    EXPECT_EQ(Definiciones(c), QStringList({"2: Curp :NN", "1:Zona:SS"}));
    c.OpenClass(1, "productos");
    EXPECT_EQ(c.Table(), "PRODUCTOS");
    // Opening again replaces both the tag and the loaded set.
    EXPECT_EQ(Definiciones(c), QStringList{"4:Color:NS"});
    c.OpenClass(1, "COMPROBANTES");
    EXPECT_EQ(Definiciones(c), QStringList());
}

TEST_F(Comodines, AddingRefusesEmptyAndTakenNames) {
    clsComodines c;
    c.OpenClass(1, "CLIENTES");
    // Names are compared trimmed and without regard to case, on both sides: "CURP" clashes with
    // the stored " Curp ". The message quotes the name as typed. New ids go on from the highest,
    // 4, to 5 and then 6, so the cases depend on their order.
    const struct {
        QString nombre;
        int resultado;
        QString mensaje;
    } casos[] = {
        {"", -1, ""},
        {" zona ", -1, "No se puede agregar porque ya existe un campo adicional con el nombre « zona »"},
        {"CURP", -1, "No se puede agregar porque ya existe un campo adicional con el nombre «CURP»"},
        {"Color", 5, ""},  // a name of another tag
        {"Apodo d'Ella", 6, ""},
    };
    for (const auto &caso : casos) {
        dialogos.clear();
        EXPECT_EQ(c.ComodinAdd(caso.nombre, 1), caso.resultado) << caso.nombre.toStdString();
        EXPECT_EQ(dialogos.texts(), caso.mensaje.isEmpty() ? QStringList() : QStringList{caso.mensaje});
    }
    // The new rows stay last until the set is read again, modifiable and without an order.
    EXPECT_EQ(Definiciones(c), QStringList({"2: Curp :NN", "1:Zona:SS", "5:Color:NS", "6:Apodo d_Ella:NS"}));
    // The row keeps the apostrophe while the set in memory shows an underscore, so an exact name
    // has to be read from the table.
    EXPECT_EQ(consultar("SELECT Nombre FROM Comodines WHERE IdComodin = 6").toString(), "Apodo d'Ella");
    EXPECT_EQ(
        consultar("SELECT Count(*) FROM Comodines WHERE IdComodin = 6 AND Orden IS NULL AND Empresa = 1"), 1);
    clsComodines otraEmpresa;
    otraEmpresa.OpenClass(4, "CLIENTES");
    // Company 4 has no Curp, so the name is free there, yet the id follows on from company 1's 6:
    // names are kept apart by company, ids are not.
    EXPECT_EQ(otraEmpresa.ComodinAdd("Curp", 4), 7);
    clsComodines cerrada;
    cerrada.SetTable("CLIENTES");
    // SetTable alone does not open a set, and adding needs an open one.
    EXPECT_EQ(cerrada.ComodinAdd("Nuevo", 1), -1);
}

TEST_F(Comodines, AddingGivesUpAfterAFewKeysTakenByOthers) {
    // Every key tried is refused as taken.
    ejecutar({"DELETE FROM Comodines WHERE Tabla = 'CLIENTES'",
              "CREATE UNIQUE INDEX ux_prueba ON Comodines (Empresa)"});
    clsComodines c;
    c.OpenClass(1, "CLIENTES");
    // After the delete, field 4 of company 1 is the one row left, and the index allows a single
    // row per company, so no id can get in. The call has to give up instead of trying further ids
    // without end.
    EXPECT_EQ(c.ComodinAdd("Nuevo", 1), -1);
    EXPECT_EQ(consultar("SELECT Count(*) FROM Comodines"), 1);
    // A failed add leaves no half-made entry in the set.
    EXPECT_EQ(Definiciones(c), QStringList());
    // The set is still usable.
    ejecutar("DROP INDEX ux_prueba ON Comodines");
    // The failed tries used up no ids: the next one after 4 is still 5.
    EXPECT_EQ(c.ComodinAdd("Nuevo", 1), 5);
}

TEST_F(Comodines, RenamingRefusesAnyTakenNameItsOwnIncluded) {
    clsComodines c;
    c.OpenClass(1, "CLIENTES");
    // The field's own name is not exempt, so saving it unchanged brings up the message, as does a
    // mere change of case. The cases all act on field 1, and the last is the one that renames it.
    const struct {
        QString nombre;
        QString guardado;
        bool mensaje;
    } casos[] = {{"Zona", "Zona", true},
                 {"zona", "Zona", true},
                 {"Curp", "Zona", true},
                 {"", "Zona", false},
                 {"Zona de reparto", "Zona de reparto", false}};
    for (const auto &caso : casos) {
        dialogos.clear();
        c.ComodinEdit(1, caso.nombre, 1);
        EXPECT_EQ(consultar("SELECT Nombre FROM Comodines WHERE IdComodin = 1").toString(), caso.guardado)
            << caso.nombre.toStdString();
        EXPECT_EQ(dialogos.shown().size(), caso.mensaje ? 1u : 0u) << caso.nombre.toStdString();
    }
    // The open set follows the rename without being read again, and the flags stay as they were.
    EXPECT_EQ(Definiciones(c).last(), "1:Zona de reparto:SS");
    EXPECT_EQ(dialogos.texts(), QStringList());
    c.ComodinEdit(2, "O'Higgins", 1);
    EXPECT_EQ(consultar("SELECT Nombre FROM Comodines WHERE IdComodin = 2").toString(), "O'Higgins");
}

TEST_F(Comodines, NamesAskedOfTheUser) {
    clsComodines c;
    c.OpenClass(1, "CLIENTES");
    dialogos.answerInput(QString("Teléfono"));
    EXPECT_EQ(c.ShowAddDialog(), "Teléfono");
    // An answer of nullopt plays a user who cancels.
    dialogos.answerInput(std::nullopt);
    EXPECT_EQ(c.ShowAddDialog(), "");
    dialogos.answerInput(QString("Zona norte"));
    EXPECT_EQ(c.ShowEditDialog(1, QString()), "Zona norte");
    dialogos.answerInput(QString("x"));
    // Field 9 is not in the set, but the name passed in is enough for the question to be asked.
    EXPECT_EQ(c.ShowEditDialog(9, "Dado"), "x");
    EXPECT_EQ(c.ShowEditDialog(99, QString()), "");  // not in the set: nothing asked
    // Two adds and two edits were asked. ASSERT stops the test here, as the next check indexes
    // into the list.
    ASSERT_EQ(dialogos.shown().size(), 4u);
    EXPECT_EQ(dialogos.shown()[0].text, "Nombre del Campo:");
    EXPECT_EQ(dialogos.pendingAnswers(), 0u);
}

TEST_F(Comodines, LookUpsByNameAndId) {
    clsComodines c;
    c.SetTable("CLIENTES");
    // SetTable is enough for look-ups. The name is trimmed and matched without regard to case, and
    // one not found under the tag gives 0, not -1.
    EXPECT_EQ(c.GetIdComodinByaName("  curp"), 2);
    EXPECT_EQ(c.GetIdComodinByaName("Color"), 0);
    EXPECT_EQ(c.GetIdComodinByaName("O'Brien"), 0);
    // Looking up by id ignores the tag: field 4 belongs to PRODUCTOS.
    EXPECT_EQ(c.GetComodinName(4), "Color");
    EXPECT_EQ(c.GetComodinName(99), "");
    EXPECT_TRUE(c.GetComodinEsObligatorio(1));
    EXPECT_FALSE(c.GetComodinEsObligatorio(2));  // Null
    EXPECT_FALSE(c.GetComodinEsObligatorio(99));
    EXPECT_TRUE(c.ComodinExist("ZONA", 4));
    EXPECT_FALSE(c.ComodinExist("Color", 1));
    EXPECT_TRUE(dialogos.shown().empty());
    ejecutar("DROP TABLE Comodines");
    // A failed read returns the same as an unknown id; the dialog is what tells them apart.
    EXPECT_EQ(c.GetComodinName(1), "");
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].style, 48);
}

class ValoresComodines : public Comodines {
protected:
    void SetUp() override {
        Comodines::SetUp();
        // Owner row 10 has a value for fields 1, 2 and 3, and owner row 11 for field 1 alone.
        // 'Sur' hangs from field 3, which is of company 4.
        ejecutar({"INSERT INTO ComodinesValores VALUES (1, 'CLIENTES', 10, 0, 'Norte', NULL)",
                  "INSERT INTO ComodinesValores VALUES (2, 'CLIENTES', 10, 0, ' AB123 ', NULL)",
                  "INSERT INTO ComodinesValores VALUES (3, 'CLIENTES', 10, 0, 'Sur', NULL)",
                  "INSERT INTO ComodinesValores VALUES (1, 'CLIENTES', 11, 0, 'Oeste', NULL)"});
    }
};

TEST_F(ValoresComodines, AValueCountsForTheCompanyOfItsField) {
    clsComodines c;
    EXPECT_EQ(c.GetComodinValue(1, 10, 0), "Norte");
    EXPECT_EQ(c.GetComodinValue(1, 12, 0), "");
    EXPECT_EQ(c.GetComodinValue(1, 10, 1), "");
    EXPECT_EQ(c.GetComodinValue(3, 10, 0), "");  // a field of company 4
    // The test's value rows name no company; the field's company is matched against the session's,
    // so the same call finds "Sur" once the session moves to company 4.
    sesion.EmpresaActual = 4;
    EXPECT_EQ(c.GetComodinValue(3, 10, 0), "Sur");
}

TEST_F(ValoresComodines, TheValuesOfAnOwnerRowInTheirFieldsOrder) {
    clsComodines c;
    c.OpenClass(1, "CLIENTES");
    std::vector<std::int32_t> ids;
    QStringList valores;
    std::int32_t cantidad = 0;
    EXPECT_EQ(c.GetComodinesValores(1, ids, valores, cantidad, 10, 0), 0);
    // The order is that of the definitions, 1 for field 2 and 2 for field 1. Field 3's value is
    // left out, and " AB123 " loses its blanks.
    EXPECT_EQ(ids, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(valores, QStringList({"AB123", "Norte"}));
    EXPECT_EQ(cantidad, 2);
    // The same containers are passed again, so leftovers from the first call would show. Having no
    // values is not a failure: the result is still 0.
    EXPECT_EQ(c.GetComodinesValores(1, ids, valores, cantidad, 99, 0), 0);
    EXPECT_EQ(cantidad, 0);
    EXPECT_TRUE(valores.isEmpty());
}

TEST_F(ValoresComodines, StoringAValueInsertsOrReplacesItsOneRow) {
    clsComodines c;
    c.OpenClass(1, "CLIENTES");
    // The é is the 200th character and so the last one kept. A cut by bytes would split it, since
    // it takes two in UTF-8.
    const QString largo = QString(199, 'x') + QString::fromUtf8("é") + QString(50, 'y');
    const struct {
        QString valor;
        int idCampo, idCampo2;
        QString guardado;
    } casos[] = {
        {"Centro", 10, 0, "Centro"},       {"", 10, 0, "Centro"},  // an empty value changes nothing
        {"Primero", 20, 0, "Primero"},     {"Segundo", 20, 0, "Segundo"},
        {"Otro lado", 20, 1, "Otro lado"}, {"D'Angelo <x>", 21, 0, "D'Angelo <x>"},
        {largo, 22, 0, largo.left(200)},
    };
    // The cases share one table and build on each other: "Segundo" replaces the row that "Primero"
    // inserted.
    for (const auto &caso : casos) {
        EXPECT_EQ(c.ComodinValue(caso.valor, 1, caso.idCampo, caso.idCampo2), 0);
        EXPECT_EQ(consultar(QString("SELECT Valor FROM ComodinesValores WHERE IdComodin = 1 AND IdCampo = %1 "
                                    "AND IdCampo2 = %2")
                                .arg(caso.idCampo)
                                .arg(caso.idCampo2))
                      .toString(),
                  caso.guardado)
            << caso.idCampo;
    }
    // Owner 20 has one row for IdCampo2 0 and another for 1, so the second number is part of the
    // key.
    EXPECT_EQ(Valores("IdComodin = 1 AND IdCampo = 20"), 2);
    EXPECT_EQ(
        consultar("SELECT Valor FROM ComodinesValores WHERE IdComodin = 1 AND IdCampo = 20 AND IdCampo2 = 0")
            .toString(),
        "Segundo");
    EXPECT_TRUE(dialogos.shown().empty());
    clsComodines cerrada;
    cerrada.SetTable("CLIENTES");
    // Without an open set nothing is stored, yet the result is 0 as for a stored value, so the
    // count of rows has to tell.
    EXPECT_EQ(cerrada.ComodinValue("Nada", 1, 30, 0), 0);
    EXPECT_EQ(Valores("IdCampo = 30"), 0);
}

TEST_F(ValoresComodines, AValueStoredMeanwhileByAnotherCopyIsReplaced) {
    clsComodines c;
    c.OpenClass(1, "CLIENTES");
    // The look-up finds no row (the field's company does not match it), the insert finds it.
    ejecutar("INSERT INTO ComodinesValores VALUES (1, 'CLIENTES', 40, 0, 'De otro', NULL)");
    // Moving the field to company 9 hides its value from the look-up, so the class tries an insert
    // and collides with the row already there. The set is opened earlier, while the field still
    // counts for company 1.
    ejecutar("UPDATE Comodines SET Empresa = 9 WHERE IdComodin = 1");
    c.ComodinValue("Mío", 1, 40, 0);
    EXPECT_EQ(consultar("SELECT Valor FROM ComodinesValores WHERE IdCampo = 40").toString(), "Mío");
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(ValoresComodines, DeletingAValueIsLoggedWhetherOrNotItExisted) {
    clsComodines c;
    EXPECT_TRUE(c.ComodinValueDelete(1, 10, 0));
    EXPECT_TRUE(c.ComodinValueDelete(1, 99, 3));
    // The row left is that of owner 11: deleting goes by field and owner, not by field alone.
    EXPECT_EQ(Valores("IdComodin = 1"), 1);
    ASSERT_EQ(registro.size(), 2u);
    EXPECT_EQ(registro[0], (std::pair<long, QString>(
                               2, "Borrar valor de Campo Adicional - IdComodin=1 IdCampo=10 IdCampo2=0")));
    EXPECT_EQ(registro[1].second, "Borrar valor de Campo Adicional - IdComodin=1 IdCampo=99 IdCampo2=3");
    // Logging does not wait for the outcome: the delete that fails here still adds a third entry.
    ejecutar("DROP TABLE ComodinesValores");
    EXPECT_FALSE(c.ComodinValueDelete(1, 10, 0));
    EXPECT_EQ(registro.size(), 3u);
}

TEST_F(ValoresComodines, DeletingAFieldTakesItsValuesOfTheCompany) {
    clsComodines c;
    c.OpenClass(1, "CLIENTES");
    c.ComodinDelete(99);
    // An id that no field has removes no values.
    EXPECT_EQ(Valores(), 4);
    c.ComodinDelete(1);
    EXPECT_EQ(consultar("SELECT Count(*) FROM Comodines WHERE IdComodin = 1"), 0);
    EXPECT_EQ(Valores("IdComodin = 1"), 0);
    // Of four values, the two of field 1 (owners 10 and 11) go, which leaves those of fields 2 and
    // 3.
    EXPECT_EQ(Valores(), 2);
    EXPECT_EQ(Definiciones(c), QStringList{"2: Curp :NN"});
}

// A field or values that cannot be deleted keep the field and its values, and are told once, after
// the rollback.
TEST_F(ValoresComodines, WhatCannotBeDeletedKeepsTheFieldAndIsToldAfterTheRollback) {
    // Blocking each table in turn shows that neither half of the deletion can stand alone: field
    // and values go together or both stay.
    for (const char *tabla : {"Comodines", "ComodinesValores"}) {
        SCOPED_TRACE(tabla);
        dialogos.clear();
        clsComodines c;
        c.OpenClass(1, "CLIENTES");
        ejecutar(QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, "
                                "'bloqueado'); END")
                     .arg(QLatin1String(tabla)));
        // Starts as true so that the last check also fails if no dialog comes. The callback
        // records whether work is still held at the moment the dialog is shown, when waiting for
        // the user would prolong it.
        bool conTrabajo = true;
        dialogos.onShown([&](const auto &) { conTrabajo = platform::db::HeldWork::any(); });
        c.ComodinDelete(1);
        // The callback refers to a local variable, so it is detached before the pass ends and the
        // variable is gone.
        dialogos.onShown({});
        // Dropped within the pass, as the next one creates a trigger of the same name.
        ejecutar("DROP TRIGGER no_borrar");
        EXPECT_EQ(consultar("SELECT Count(*) FROM Comodines WHERE IdComodin = 1"), 1);
        EXPECT_EQ(Valores("IdComodin = 1"), 2);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_TRUE(dialogos.texts()[0].contains("bloqueado")) << dialogos.texts()[0].toStdString();
        EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
        EXPECT_FALSE(conTrabajo);
    }
}

TEST_F(ValoresComodines, DeletingTheLineValuesOfOneVoucher) {
    // Line ids repeat between voucher tables: 50 is a line of both Presupuestos and Facturas.
    // IdCampo2 tells the kinds apart, with 0 for Presupuestos, 1 for Facturas and 3 for
    // ServicioTecnico.
    ejecutar({"INSERT INTO Presupuestos_Articulos (Id, NroInterno) VALUES (50, 7)",
              "INSERT INTO Presupuestos_Articulos (Id, NroInterno) VALUES (51, 7)",
              "INSERT INTO Facturas_Articulos (Id, NroInterno) VALUES (50, 7)",
              "INSERT INTO ServicioTecnico_Articulos (Id, NroInterno) VALUES (51, 7)",
              "INSERT INTO ComodinesValores VALUES (1, 'COMPROBANTES_ITEMS', 50, 0, 'p', NULL)",
              "INSERT INTO ComodinesValores VALUES (1, 'COMPROBANTES_ITEMS', 51, 0, 'p', NULL)",
              "INSERT INTO ComodinesValores VALUES (1, 'COMPROBANTES_ITEMS', 50, 1, 'f', NULL)",
              "INSERT INTO ComodinesValores VALUES (1, 'COMPROBANTES_ITEMS', 51, 3, 's', NULL)",
              "INSERT INTO ComodinesValores VALUES (3, 'COMPROBANTES_ITEMS', 50, 0, 'otra empresa', NULL)"});
    const QString lineas = "Tabla = 'COMPROBANTES_ITEMS'";
    clsComodines c;
    // The kind is trimmed and matched without regard to case. Of the five line values, the two of
    // field 1 with IdCampo2 0 go and three remain.
    c.ComodinXItemsDelete(7, " presupuestos ");
    EXPECT_EQ(Valores(lineas + " AND IdCampo2 = 0"), 1);  // the other company's stays
    EXPECT_EQ(Valores(lineas), 3);
    c.ComodinXItemsDelete(7, "ServicioTecnico");
    EXPECT_EQ(Valores(lineas + " AND IdCampo2 = 3"), 0);
    c.ComodinXItemsDelete(7, "Clientes; DROP TABLE Comodines");
    // A text that is not a known kind deletes nothing, so the Facturas value and the other
    // company's are still there.
    EXPECT_EQ(Valores(lineas), 2);
    c.ComodinXItemsDelete(7, "Facturas");
    EXPECT_EQ(Valores(lineas), 1);
    // The four values from SetUp plus the other company's line value: rows under the tag CLIENTES
    // are left alone.
    EXPECT_EQ(Valores(), 5);
    EXPECT_TRUE(dialogos.shown().empty());
}

}  // namespace
