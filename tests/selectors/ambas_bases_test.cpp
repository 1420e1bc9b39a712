// The statements of the selection controls that the main window and the origin search window
// run, on SQLite and on the MySQL test server.
#include "SelectoresFixture.h"
#include "controls/InputBox.h"
#include "selectors/CamposAdicionales.h"
#include "selectors/Categorias.h"
#include "selectors/EstadosComprobante.h"
#include "selectors/ListasPrecio.h"
#include "selectors/SRubros.h"
#include "selectors/VornFiltro.h"
#include "selectors/clsComodines.h"
#include "session/mMainTramvaleIni.h"

#include <gtest/gtest.h>

namespace {

using consultastest::Base;
using consultastest::nombreBase;
using selectorestest::Items;

class SelectoresEnBase : public selectorestest::SelectoresAmbasBases {
protected:
    int Contar(const QString &sql) { return consultar(sql).toInt(); }
};

TEST_P(SelectoresEnBase, StatesAndTheirCondition) {
    // State 2 is written before 1 to show that the list sorts by id; by name Anulado would come
    // first.
    ejecutar(
        {"INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (2, 'Procesado')",
         "INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (1, 'Pendiente')",
         "INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (5, 'Anulado')",
         "INSERT INTO Usuarios (IdUsuario, Nombre, EstadosComprobantes) VALUES (3, 'VENTAS', ';5;')",
         "INSERT INTO Presupuestos (NroInterno, Tipo, Empresa, Sucursal, IdEstado) VALUES (1, 13, 1, 1, 2)",
         "INSERT INTO Presupuestos (NroInterno, Tipo, Empresa, Sucursal, IdEstado) VALUES (2, 13, 1, 1, 1)"});
    // Set before the control is built, because the list is already filled when the constructor
    // ends.
    sesion.IdUsuarioActual = -1;
    EstadosComprobante general;
    EXPECT_EQ(Items(general.cboEstados),
              QStringList({"(TODOS)=-1", "Pendiente=1", "Procesado=2", "Anulado=5"}));
    sesion.IdUsuarioActual = 3;
    EstadosComprobante deUsuario;
    EXPECT_EQ(Items(deUsuario.cboEstados), QStringList({"{Seleccionar}=0", "Pendiente=1", "Procesado=2"}));
    deUsuario.SetidEstado(2);
    // The alias goes in without a dot, and GetSQL adds it.
    QString prefijo = "pre";
    EXPECT_EQ(
        Contar("SELECT Count(*) FROM Presupuestos pre WHERE 1=1" + deUsuario.GetSQL(prefijo, "IdEstado")), 1);
    deUsuario.SetidEstado(0);
    EXPECT_EQ(
        Contar("SELECT Count(*) FROM Presupuestos pre WHERE 1=1" + deUsuario.GetSQL(prefijo, "IdEstado")), 2);
}

TEST_P(SelectoresEnBase, AdditionalFieldsListGroupsAndPriceLists) {
    // A Referencia of -1 marks a main category, and 7 hangs from 1. Product 2 points to
    // sub-category 8, which has no row here, so it counts under category 1 but not under Yerbas.
    ejecutar(
        {"INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (1, 'COMPROBANTES', 'Orden', 1)",
         "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (1, 'Almacén', -1, 1)",
         "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (7, 'Yerbas', 1, 1)",
         "INSERT INTO Productos (IdProducto, Empresa, Nombre, Rubro, SubRubro) VALUES (1, 1, 'Yerba', 1, 7)",
         "INSERT INTO Productos (IdProducto, Empresa, Nombre, Rubro, SubRubro) VALUES (2, 1, 'Harina', 1, 8)",
         "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (4, '2', 'Mayorista', 1)"});
    CamposAdicionales campos;
    campos.SetTabla("COMPROBANTES");
    campos.CargarCombo();
    EXPECT_EQ(Items(campos.cboCampos), QStringList({"(Sin Filtro de Campos)=-1", "Orden=1"}));
    SRubros rubros;
    // Index 1 is Almacén, the one main category; choosing it fills the sub-category list.
    rubros.cboRubros->setCurrentIndex(1);
    EXPECT_EQ(Items(rubros.cboSubRubros), QStringList({"(Todos los Sub-Rubros)=-1", "Yerbas=7"}));
    QString prefijo;
    EXPECT_EQ(Contar("SELECT Count(*) FROM Productos WHERE " + rubros.GetSQL(prefijo)), 2);
    rubros.cboSubRubros->setCurrentIndex(1);
    EXPECT_EQ(Contar("SELECT Count(*) FROM Productos WHERE " + rubros.GetSQL(prefijo)), 1);
    ListasPrecio listas;
    listas.SetText("2");
    // Stands for the user leaving the box, which is when Numero '2' is looked up and found as list
    // 4.
    listas.ibxLista->AlSalir();
    EXPECT_EQ(listas.IdLista(), 4);
    EXPECT_EQ(listas.Label(), "Mayorista");
}

TEST_P(SelectoresEnBase, CategoriesByCode) {
    // In place before the control is built, which then reports itself visible.
    mMainTramvale::EscribirIniServidor("UsaCategoriasFacturas", "S");
    // Two sub-categories share the code ALM, one under category 1 and one under 9, so the code
    // alone does not name a row. These inserts name no columns, so the values must follow the
    // table's own order.
    ejecutar({"INSERT INTO CategoriasFacturas VALUES (1, 'MAY', 'Mayorista', -1, 1)",
              "INSERT INTO CategoriasFacturas VALUES (2, 'ALM', 'Almacenes', 1, 1)",
              "INSERT INTO CategoriasFacturas VALUES (3, 'ALM', 'Almacén', 9, 1)"});
    Categorias categorias;
    EXPECT_TRUE(categorias.VisibleEnPantalla());
    // The category goes first: once MAY is known as 1, ALM is looked up under it and gives 2, not
    // 3.
    categorias.SetCodigoCategoria("MAY");
    categorias.ibxCateg->AlSalir();
    categorias.SetCodigoSubCategoria("ALM");
    categorias.ibxSubcateg->AlSalir();
    EXPECT_EQ(categorias.IdCategoria(), 1);
    EXPECT_EQ(categorias.IdSubCategoria(), 2);
}

TEST_P(SelectoresEnBase, AdditionalFieldsAndTheirValues) {
    ejecutar({"INSERT INTO Comodines VALUES (1, 'CLIENTES', 'DOMICILIOENTREGA 1', 'N', 'S', 1, 1)",
              "INSERT INTO ComodinesValores VALUES (1, 'CLIENTES', 10, 0, 'Depósito central', NULL)",
              "INSERT INTO Presupuestos_Articulos (Id, NroInterno) VALUES (50, 7)",
              "INSERT INTO ComodinesValores VALUES (1, 'COMPROBANTES_ITEMS', 50, 0, 'x', NULL)"});
    clsComodines c;
    // The table is set before OpenClass; the calls below then work on the values of CLIENTES
    // without naming it.
    c.SetTable("CLIENTES");
    c.OpenClass(sesion.EmpresaActual);
    EXPECT_EQ(c.GetComodinValue(1, 10, 0), "Depósito central");
    const std::int32_t nuevo = c.ComodinAdd("Teléfono del depósito", 1);
    EXPECT_EQ(nuevo, 2);
    // Names are compared without regard to case or a trailing blank. The clash gives -1 and the
    // dialog checked at the end.
    EXPECT_EQ(c.ComodinAdd("teléfono del depósito ", 1), -1);
    c.ComodinEdit(nuevo, "Teléfono d'entrega", 1);
    EXPECT_EQ(c.GetComodinName(nuevo), "Teléfono d_entrega");
    c.ComodinValue("0341 555-1234", nuevo, 10, 0);
    // A second value for the same field and row replaces the first, so just the 9999 number is
    // listed below.
    c.ComodinValue("0341 555-9999", nuevo, 10, 0);
    std::vector<std::int32_t> ids;
    QStringList valores;
    std::int32_t cantidad = 0;
    EXPECT_EQ(c.GetComodinesValores(1, ids, valores, cantidad, 10, 0), 0);
    // A field added here has no order: it comes first.
    EXPECT_EQ(valores, QStringList({"0341 555-9999", "Depósito central"}));
    EXPECT_TRUE(c.ComodinValueDelete(1, 10, 0));
    EXPECT_EQ(c.GetComodinValue(1, 10, 0), "");
    // Voucher 7 has the line with Id 50, and the value hangs from that line under
    // COMPROBANTES_ITEMS, not from the voucher itself.
    c.ComodinXItemsDelete(7, "Presupuestos");
    EXPECT_EQ(Contar("SELECT Count(*) FROM ComodinesValores WHERE Tabla = 'COMPROBANTES_ITEMS'"), 0);
    // Deleting the field takes its value along. That was the last value left after the two deletes
    // above.
    c.ComodinDelete(nuevo);
    EXPECT_EQ(Contar("SELECT Count(*) FROM Comodines"), 1);
    EXPECT_EQ(Contar("SELECT Count(*) FROM ComodinesValores"), 0);
    EXPECT_EQ(dialogos.texts(), QStringList{"No se puede agregar porque ya existe un campo adicional con el "
                                            "nombre «teléfono del depósito »"});
}

// A filter row's value with a backslash finds itself on both databases: MySQL's LIKE would take it
// for its escape and find "C:Datos" instead.
TEST_P(SelectoresEnBase, AFilterRowFindsABackslashAsItself) {
    ejecutar({"INSERT INTO ClientesActividades VALUES (7, 'C:\\D', 'Depósito C:\\Datos', 'CLIENTES', 1, 1)",
              "INSERT INTO ClientesActividades VALUES (8, 'C:D', 'Depósito C:Datos', 'CLIENTES', 1, 1)"});
    VornFiltro fila;
    fila.SetTable("ClientesActividades");
    fila.SelectField(fila.AddField("Nombre", "Nombre"));
    // The first value is in lower case, so case does not count. The third is not one run of text
    // in the name "Depósito C:\Datos", yet it matches because both its parts occur there.
    for (const char *valor : {"c:\\d", "\\", "depósito \\"}) {
        fila.SetValue(QString::fromUtf8(valor));
        const QString sql =
            "SELECT IdActividad FROM ClientesActividades WHERE" + fila.GetSQL("ClientesActividades", true);
        EXPECT_EQ(consultar(sql).toInt(), 7) << sql.toStdString();
        // The count shows that row 8 is not found as well, which the id of one row would not.
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM ClientesActividades WHERE" +
                         fila.GetSQL("ClientesActividades", true)),
                  1);
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, SelectoresEnBase, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
