/*
 * Exercises the drop-down selectors: what they list, in what order, which entry starts chosen and
 * which id it gives. Items turns a list into "text=id" strings, where -1 marks the leading entry
 * that stands for no particular choice. Lists are ready as soon as a selector is constructed, so
 * rows, session values and settings have to be in place before that. Some fixtures add rows for
 * users, extra fields and product groups on top of a shared base.
 */
#include "../controls/Teclado.h"
#include "SelectoresFixture.h"
#include "controls/PropertyBag.h"
#include "controls/Twips.h"
#include "selectors/CamposAdicionales.h"
#include "selectors/OperacionesBancarias.h"
#include "selectors/Provincias.h"
#include "selectors/SRubros.h"
#include "selectors/Usuarios.h"
#include "selectors/Vendedores.h"
#include "session/mMainTramvaleIni.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using selectorestest::Items;

// Adds no rows of its own, so a test can begin with empty tables; the other fixtures here derive
// from it.
class Combos : public selectorestest::SelectoresTest {};

class UsuariosCombo : public Combos {
protected:
    void SetUp() override {
        Combos::SetUp();
        // Group 2 holds the permission and group 1 has no row for it; user 3 is the inactive one.
        // The permission is worded as a ban, so setting it to True takes a right away.
        ejecutar({"INSERT INTO Usuarios (IdUsuario, Nombre, IdGrupo, Inactivo) VALUES (1, 'VENTAS', 2, 'N')",
                  "INSERT INTO Usuarios (IdUsuario, Nombre, IdGrupo, Inactivo) VALUES (2, 'ADMINISTRADOR', "
                  "1, 'N')",
                  "INSERT INTO Usuarios (IdUsuario, Nombre, IdGrupo, Inactivo) VALUES (3, 'BAJA', 2, 'S')",
                  "INSERT INTO Permisos (IdPermiso, Nombre) VALUES (10, 'No Permitir Modificar Filtro de "
                  "Usuarios')",
                  "INSERT INTO Grupos_Permisos (IdGrupo, IdPermiso, Valor) VALUES (2, 10, True)"});
    }
};

TEST_F(UsuariosCombo, ActiveUsersByNameWithTheCurrentOnePreselected) {
    const struct {
        int usuario;
        QString elegido;
        int id;
    } casos[] = {{-1, "(Todos los Usuarios)", -1},
                 {1, "VENTAS", 1},
                 {2, "ADMINISTRADOR", 2},
                 // An inactive user is not listed and is shown as no choice.
                 {3, "(Todos los Usuarios)", -1}};
    for (const auto &caso : casos) {
        // The current user has to be set before construction, which is when the preselection is
        // made.
        sesion.IdUsuarioActual = caso.usuario;
        Usuarios usuarios;
        // The order comes from the names, not the ids: ADMINISTRADOR (2) stands before VENTAS (1).
        EXPECT_EQ(Items(usuarios.cboUsuarios),
                  QStringList({"(Todos los Usuarios)=-1", "ADMINISTRADOR=2", "VENTAS=1"}));
        EXPECT_EQ(usuarios.Nombre(), caso.elegido) << caso.usuario;
        EXPECT_EQ(usuarios.IdUsuario(), caso.id) << caso.usuario;
    }
}

TEST_F(UsuariosCombo, AGroupWithoutTheRightToChangeTheFilterGetsALockedList) {
    // Group 2 is locked out by its permission unless SinRestriccionUsuario overrides it, as the
    // third case shows. Groups 1 and -1 have no permission row and keep the list enabled: a
    // missing row counts as no ban.
    const struct {
        int grupo;
        bool sinRestriccion;
        bool habilitada;
    } casos[] = {{1, false, true}, {2, false, false}, {2, true, true}, {-1, false, true}};
    for (const auto &caso : casos) {
        sesion.IdGrupoActual = caso.grupo;
        sesion.SinRestriccionUsuario = caso.sinRestriccion;
        Usuarios usuarios;
        EXPECT_EQ(usuarios.cboUsuarios->isEnabled(), caso.habilitada) << caso.grupo;
    }
}

TEST_F(UsuariosCombo, APermissionThatCannotBeReadLocksTheList) {
    // Group 1 gets an enabled list when the table can be read, so the lock seen here comes from
    // the failed read.
    sesion.IdGrupoActual = 1;
    ejecutar("DROP TABLE Grupos_Permisos");
    Usuarios usuarios;
    EXPECT_FALSE(usuarios.cboUsuarios->isEnabled());
    // The failure is told once and then cleared, so no error stays set for the code that built the
    // selector.
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_FALSE(platform::ErrorState::isSet());
}

TEST_F(Combos, EmptyTablesLeaveTheirEmptyItem) {
    Vendedores vendedores;
    // An empty table changes the wording of the first entry but not its id, so callers still read
    // -1.
    EXPECT_EQ(Items(vendedores.cboVendedor), QStringList{"(No hay Vendedores)=-1"});
    EXPECT_EQ(vendedores.IdVendedor(), -1);
    OperacionesBancarias operaciones;
    EXPECT_EQ(Items(operaciones.cboOperacion), QStringList{"(Vacío)=-1"});
}

TEST_F(Combos, SellersAndBankOperationsByName) {
    ejecutar({"INSERT INTO Vendedores (IdVendedor, Empresa, Nombre) VALUES (4, 1, 'Lucía')",
              "INSERT INTO Vendedores (IdVendedor, Empresa, Nombre) VALUES (3, 4, 'Carlos')",
              "INSERT INTO OperacionesBancarias (CodOperacion, Nombre) VALUES (2, 'Extracción')",
              "INSERT INTO OperacionesBancarias (CodOperacion, Nombre) VALUES (1, 'Depósito')"});
    Vendedores vendedores;
    // Sellers of Empresa 4 and 1 appear together: this list is not narrowed to one company.
    EXPECT_EQ(Items(vendedores.cboVendedor),
              QStringList({"(Todos los Vendedores)=-1", "Carlos=3", "Lucía=4"}));
    OperacionesBancarias operaciones;
    EXPECT_EQ(Items(operaciones.cboOperacion),
              QStringList({"(Todos las Operaciones)=-1", "Depósito=1", "Extracción=2"}));
    // Index 0 is the entry for all operations, so index 2 is the second name, Extracción.
    operaciones.cboOperacion->setCurrentIndex(2);
    EXPECT_EQ(operaciones.IdOperacionBancaria(), 2);
    EXPECT_EQ(operaciones.Nombre(), "Extracción");
    // A host that clears the selection reads an error, not an id.
    operaciones.cboOperacion->setCurrentIndex(-1);
    EXPECT_EQ(testsupport::vbErrorNumberOf([&operaciones] { operaciones.IdOperacionBancaria(); }), 381);
}

TEST_F(Combos, ProvincesOfTheInstallationsCountry) {
    ejecutar({"INSERT INTO Provincias (Codigo, Nombre, idPais) VALUES (4, 'Santa Fe', 1)",
              "INSERT INTO Provincias (Codigo, Nombre, idPais) VALUES (2, 'Buenos Aires', 1)",
              "INSERT INTO Provincias (Codigo, Nombre, idPais) VALUES (30, 'Montevideo', 2)"});
    // The setting ididioma supplies the country. "2 OR 1=1" counts as 2 and lists Montevideo
    // alone; "Argentina" matches no country with provinces, so the entry for an empty list
    // appears.
    const struct {
        QString pais;
        QStringList provincias;
    } casos[] = {
        {"", {"(Todas las Provincias)=-1", "Buenos Aires=2", "Santa Fe=4"}},
        {"2", {"(Todas las Provincias)=-1", "Montevideo=30"}},
        // The setting is read as a number, never pasted into the statement.
        {"2 OR 1=1", {"(Todas las Provincias)=-1", "Montevideo=30"}},
        {"Argentina", {"(Vacío)=-1"}},
    };
    for (const auto &caso : casos) {
        mMainTramvale::EscribirIniServidor("ididioma", caso.pais);
        Provincias provincias;
        EXPECT_EQ(Items(provincias.cboProvincias), caso.provincias) << caso.pais.toStdString();
        EXPECT_EQ(provincias.IdProvincia(), -1);
    }
}

TEST_F(Combos, EnterInTheProvinceListMovesOn) {
    QWidget ventana;
    // The layout and both controls belong to ventana, which destroys them when it goes out of
    // scope.
    auto *disposicion = new QVBoxLayout(&ventana);
    auto *provincias = new Provincias(&ventana);
    // Created after the selector, so it follows it in Qt's default tab order.
    auto *siguiente = new QLineEdit(&ventana);
    disposicion->addWidget(provincias);
    disposicion->addWidget(siguiente);
    ventana.show();
    ventana.activateWindow();
    // Qt reports a focus widget while one of its windows is active, so the window is activated
    // before the focus is set.
    QApplication::setActiveWindow(&ventana);
    provincias->cboProvincias->setFocus(Qt::TabFocusReason);
    // Pending events are handled so that the list has the focus before the key arrives; the second
    // call lets the focus finish moving before it is read.
    QApplication::processEvents();
    teclado::Pulsar(provincias->cboProvincias, Qt::Key_Return, "\r");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), siguiente);
}

class Campos : public Combos {
protected:
    void SetUp() override {
        Combos::SetUp();
        // Fields 1 and 2 share a tag but not a company, and field 3 has another tag, so a filter
        // by Tabla can be told from one by Empresa.
        ejecutar(
            {"INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (1, 'CLIENTES', 'Zona', 1)",
             "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (2, 'CLIENTES', 'Apodo', 4)",
             "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (3, 'PRODUCTOS', 'Color', "
             "1)"});
    }
};

TEST_F(Campos, FieldsOfTheOwnerTableOfEveryCompany) {
    CamposAdicionales campos;
    // CLIENTES needs no SetTabla call: it is the tag a new selector starts with. Companies 1 and 4
    // both contribute.
    EXPECT_EQ(Items(campos.cboCampos), QStringList({"(Sin Filtro de Campos)=-1", "Apodo=2", "Zona=1"}));
    EXPECT_EQ(campos.idComodin(), -1);
    campos.SetTabla("PRODUCTOS");
    EXPECT_EQ(campos.cboCampos->count(), 3);  // only CargarCombo reads the table again
    campos.CargarCombo();
    EXPECT_EQ(Items(campos.cboCampos), QStringList({"(Sin Filtro de Campos)=-1", "Color=3"}));
    campos.SetTabla("CLI'ENTES");
    campos.CargarCombo();
    // The apostrophe is taken as part of the tag. No row has that tag, so the list falls back to
    // its entry for no fields.
    EXPECT_EQ(Items(campos.cboCampos), QStringList{"(No hay Campos)=-1"});
}

TEST_F(Campos, WritingAnIdThatIsNotListedKeepsTheSelection) {
    CamposAdicionales campos;
    campos.SetidComodin(1);
    EXPECT_EQ(campos.Nombre(), "Zona");
    // Field 3 exists but belongs to PRODUCTOS, so it is not in this list and 1 stays chosen. The
    // id -1 is listed, as the first entry, so writing it does clear the choice.
    campos.SetidComodin(3);
    EXPECT_EQ(campos.idComodin(), 1);
    campos.SetidComodin(-1);
    EXPECT_EQ(campos.Nombre(), "(Sin Filtro de Campos)");
}

TEST_F(Campos, ColourIsKeptWithTheWindowAndTheListFollowsTheWidth) {
    CamposAdicionales campos;
    controls::PropertyBag bag;
    campos.WriteProperties(bag);
    // A colour left at its default is not written; the key appears once SetBackColor has changed
    // it.
    EXPECT_FALSE(bag.contains("Backcolor"));
    campos.SetBackColor(QColor(200, 220, 240));
    campos.WriteProperties(bag);
    CamposAdicionales otro;
    otro.ReadProperties(bag);
    EXPECT_EQ(otro.BackColor(), QColor(200, 220, 240));
    // Qt holds back the resize event of a hidden widget until it is shown, so the control is shown
    // first. The list then takes the new width less 100 twips converted to pixels.
    otro.show();
    otro.resize(300, otro.height());
    EXPECT_EQ(otro.cboCampos->width(), 300 - controls::APixeles(100));
}

class Rubros : public Combos {
protected:
    void SetUp() override {
        Combos::SetUp();
        // Referencia -1 marks a group; another value is the id of the group a sub-group belongs
        // to. Rows 10 and 11 are of company 4, and 11 points at group 5 of company 1, so it would
        // surface under Herramientas if the company were not checked.
        ejecutar(
            {"INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (1, 'Almacén', -1, 1)",
             "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (5, 'Herramientas', -1, 1)",
             "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (2, 'Bebidas', -1, 1)",
             "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (7, 'Martillos', 5, 1)",
             "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (8, 'Llaves', 5, 1)",
             "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (9, 'Aguas', 2, 1)",
             "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (10, 'Ajeno', -1, 4)",
             "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (11, 'Ajeno sub', 5, 4)"});
    }
};

TEST_F(Rubros, GroupsOfTheCompanyAndTheSubGroupsOfTheChosenOne) {
    SRubros rubros;
    EXPECT_EQ(Items(rubros.cboRubros),
              QStringList({"(Todos los Rubros)=-1", "Almacén=1", "Bebidas=2", "Herramientas=5"}));
    EXPECT_EQ(Items(rubros.cboSubRubros), QStringList{"(Todos los Sub-Rubros)=-1"});
    EXPECT_EQ(rubros.IdRubro(), -1);
    EXPECT_EQ(rubros.IdSubRubro(), -1);
    // A choice made from code reacts as the user's does.
    rubros.cboRubros->setCurrentIndex(3);
    // Names are sorted, so index 3 is Herramientas with id 5, even though it was inserted second.
    EXPECT_EQ(rubros.IdRubro(), 5);
    EXPECT_EQ(Items(rubros.cboSubRubros),
              QStringList({"(Todos los Sub-Rubros)=-1", "Llaves=8", "Martillos=7"}));
    rubros.cboSubRubros->setCurrentIndex(2);
    EXPECT_EQ(rubros.IdSubRubro(), 7);
    // Another group lists its own sub-groups, the first one chosen.
    rubros.cboRubros->setCurrentIndex(2);
    EXPECT_EQ(Items(rubros.cboSubRubros), QStringList({"(Todos los Sub-Rubros)=-1", "Aguas=9"}));
    EXPECT_EQ(rubros.IdSubRubro(), -1);
    rubros.cboRubros->setCurrentIndex(0);
    EXPECT_EQ(Items(rubros.cboSubRubros), QStringList{"(Todos los Sub-Rubros)=-1"});
    EXPECT_TRUE(rubros.Validated());
}

TEST_F(Rubros, ConditionOnProductsOfTheChoice) {
    SRubros rubros;
    // A group or sub-group left on its first entry adds no term. The condition opens with a
    // comparison that is always true, so the AND terms can follow it without a special case for
    // the first one.
    const struct {
        int rubro, subRubro;
        QString prefijo, prefijoDespues, condicion;
    } casos[] = {
        {0, 0, "", "Productos.", " 'nothing' = 'nothing' "},
        {3, 0, "p", "p.", " 'nothing' = 'nothing'  AND p.Rubro = 5"},
        {3, 2, "", "Productos.",
         " 'nothing' = 'nothing'  AND Productos.Rubro = 5 AND Productos.SubRubro = 7"},
        {2, 1, "pr.", "pr.", " 'nothing' = 'nothing'  AND pr.Rubro = 2 AND pr.SubRubro = 9"},
    };
    for (const auto &caso : casos) {
        // The group goes first: changing it refills the sub-group list and puts that list back on
        // its first entry, so a sub-group chosen earlier would be lost.
        rubros.cboRubros->setCurrentIndex(caso.rubro);
        rubros.cboSubRubros->setCurrentIndex(caso.subRubro);
        // GetSQL writes to its argument, hence the copy: "p" comes back as "p.", while "pr."
        // already ends in a dot and is left alone.
        QString prefijo = caso.prefijo;
        EXPECT_EQ(rubros.GetSQL(prefijo), caso.condicion) << caso.rubro << "/" << caso.subRubro;
        EXPECT_EQ(prefijo, caso.prefijoDespues);
    }
}

}  // namespace
