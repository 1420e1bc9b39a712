// The conditions and statements of the customer range, the usual supplier, the pick list, the
// additional-field chooser, the filter rows and their presets, run on SQLite and on the MySQL
// test server over one small set of rows.
#include "SelectoresFixture.h"
#include "controls/InputBox.h"
#include "data/basMySQL.h"
#include "selectors/AddRemoveItems.h"
#include "selectors/Clientes.h"
#include "selectors/ElegirComodin.h"
#include "selectors/ProveedorHabitual.h"
#include "selectors/VornFiltro.h"
#include "selectors/clsFiltros.h"
#include "selectors/frmClientesBusquedaAvanzada.h"
#include "support/Captura.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>

namespace {

using consultastest::Base;
using consultastest::nombreBase;

// Runs its tests over one fixed set of rows, once per database. Company 1 has customers 1 to 3 and
// suppliers 4, 5 and 7; customer 6 belongs to company 4 and repeats number '001'. The tests assert
// exact row counts, so a row added here can change several of them.
class SeleccionEnBase : public selectorestest::SelectoresAmbasBases {
protected:
    void SetUp() override {
        SelectoresAmbasBases::SetUp();
        // A skip raised in the base SetUp ends just that function, so without this return the
        // inserts would still be attempted.
        if (IsSkipped()) return;
        // The rows hold deliberate traps: suppliers 4 and 5 share a name, several names contain an
        // apostrophe, and company 4 owns one customer, one brand and one additional field that
        // company 1's lookups must leave out.
        ejecutar({
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, Activo) VALUES (1, 1, '001', "
            "'C', 'Juan Perez', 'A')",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, Activo) VALUES (2, 1, '002', "
            "'C', 'D''Angelo Hnos', 'A')",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, Activo) VALUES (3, 1, '003', "
            "'C', 'Ana Juarez', 'I')",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (4, 1, '100', 'P', "
            "'Molino Juan')",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (5, 1, '101', 'P', "
            "'Molino Juan')",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (6, 4, '001', 'C', 'Otra "
            "Empresa')",
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (7, 1, '102', 'P', "
            "'O''Brien SA')",
            "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre) VALUES (1, 1, 'YER', 'Yerba')",
            "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre) VALUES (2, 1, 'HAR', 'Harina')",
            "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre) VALUES (3, 1, 'AZU', 'Azucar')",
            "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, ProveedorCalculo) VALUES "
            "(1, 0, 4)",
            "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, ProveedorCalculo) VALUES "
            "(2, 0, 5)",
            "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, ProveedorCalculo) VALUES "
            "(3, 0, 4)",
            "INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion) VALUES (4, 1, 0)",
            "INSERT INTO ProductosProveedores (IdCliente, IdProducto, IdCombinacion) VALUES (5, 2, 0)",
            "INSERT INTO Marcas (IdMarca, Codigo, Nombre, Empresa) VALUES (1, 'PLA', 'Playadito', 1)",
            "INSERT INTO Marcas (IdMarca, Codigo, Nombre, Empresa) VALUES (2, 'DON', 'Don''t Stop', 1)",
            "INSERT INTO Marcas (IdMarca, Codigo, Nombre, Empresa) VALUES (3, 'AJE', 'Ajena', 4)",
            "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (1, 'Almacen', -1, 1)",
            "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (2, 'Yerbas', 1, 1)",
            "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (3, 'Sueltos', 0, 1)",
            "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) VALUES (4, 'Huerfano', NULL, 1)",
            "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (1, 'CLIENTES', 'CURP', 1)",
            "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (2, 'CLIENTES', 'Apodo "
            "d''Ella', 1)",
            "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (3, 'CLIENTES', 'Ajeno', 4)",
            "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (1, "
            "'CLIENTES', 1, 0, 'ABC123')",
            "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (2, "
            "'CLIENTES', 1, 0, 'Juancho')",
        });
    }
    // Statements go to the server through the system's own translation, as every host sends them.
    QString Traducida(QString sql) { return basMySQL::ConvertirSQL(sql, sesion.TipoBase); }
    // For statements written in Jet's dialect: MySQL, for one, does not accept names in square
    // brackets.
    void EjecutarJet(const QString &sql) { ejecutar(Traducida(sql)); }
    // Expects a query that gives a single number, such as Count(*).
    int Contar(const QString &sql) { return consultar(Traducida(sql)).toInt(); }
};

TEST_P(SeleccionEnBase, FilterRowConditionsSelectTheExpectedCustomers) {
    // A blank in the value works as a wildcard: "a e" finds an a with an e somewhere after it,
    // which fits the three customers. % and _ keep their LIKE meaning, so "0%2" finds just 002 and
    // "_" matches any number. "juan" does not match Ana Juarez, whose name has "juar". Exact
    // matching still ignores case, but needs the whole name.
    const struct {
        const char *columna;
        bool exacta;
        QString valor;
        int filas;
    } casos[] = {
        {"Nombre", false, "juan", 1},
        {"Nombre", false, "d'angelo", 1},
        {"Nombre", true, "JUAN PEREZ", 1},
        {"Nombre", true, "juan", 0},
        {"Nombre", false, "a e", 3},
        {"Numero", false, "0%2", 1},
        {"Numero", false, "_", 3},
        {"Nombre", false, "' OR '1'='1", 0},
        {"Nombre", true, "d'angelo hnos", 1},
    };
    for (const auto &c : casos) {
        VornFiltro fila;
        fila.SetTable("Clientes");
        // With an empty second name the column is known by its first one alone. The field has to
        // be selected before GetSQL, which builds its condition on the selected field.
        fila.SelectField(fila.AddField(c.columna, ""));
        fila.SetExactMatch(c.exacta);
        fila.SetValue(c.valor);
        // GetSQL starts with a blank, so it can follow AND directly.
        EXPECT_EQ(Contar("SELECT Count(*) FROM Clientes WHERE Tipo = 'C' AND Empresa = 1 AND" +
                         fila.GetSQL("", true)),
                  c.filas)
            << c.columna << " " << c.valor.toStdString();
    }
}

TEST_P(SeleccionEnBase, AColumnWithABlankIsBracketedAndRuns) {
    EjecutarJet("CREATE TABLE Filtrable (Id LONG, [Razon Social] TEXT(50))");
    EjecutarJet("INSERT INTO Filtrable (Id, [Razon Social]) VALUES (1, 'Don''t Stop SA')");
    EjecutarJet("INSERT INTO Filtrable (Id, [Razon Social]) VALUES (2, 'Acme')");
    VornFiltro fila;
    fila.SetTable("Filtrable");
    // The field has two names: "Id1" identifies it and "Razon Social" is the column it stands for.
    fila.SelectField(fila.AddField("Id1", "Razon Social"));
    fila.SetValue("don't");
    // With false the condition uses the second name, here put in brackets because of its blank;
    // with true it would use the first. The prefix "f" gets its dot, and the apostrophe typed in
    // "don't" is doubled.
    const QString sql = fila.GetSQL("f", false);
    EXPECT_EQ(sql, " LCase(f.[Razon Social]) LIKE lcase('%don''t%')");
    EXPECT_EQ(Contar("SELECT Count(*) FROM Filtrable f WHERE" + sql), 1);
}

TEST_P(SeleccionEnBase, PresetsOfferTheDatabaseColumnsAndTheirConditionsRun) {
    clsFiltros filtros;
    VornFiltro clientes;
    // The wanted field is given as "nombre" and still picks Nombre, so case does not matter in the
    // match.
    filtros.FiltroClientesProveedores(clientes, "C", "nombre", "");
    // The family database has no Contacto column: it is not offered.
    EXPECT_EQ(selectorestest::Items(clientes.cboFields), QStringList({"Numero=", "Nombre="}));
    EXPECT_EQ(clientes.Field(), "Nombre");
    EXPECT_EQ(clientes.Subject(), "Cliente");
    EXPECT_EQ(clientes.WhereSQL(), "Tipo = 'C'");
    clientes.SetValue("juan");
    // WhereSQL holds the preset's fixed restriction and GetSQL the typed text, and the caller
    // joins them. Without Tipo = 'C' the count would be 3, as both suppliers named Molino Juan
    // contain "juan" too.
    EXPECT_EQ(Contar("SELECT Count(*) FROM Clientes WHERE " + clientes.WhereSQL() + " AND" +
                     clientes.GetSQL("", true)),
              1);

    VornFiltro subRubros;
    // Kind 1 asks for sub-groups. Of the Referencia values -1, 1, 0 and NULL just the 1 of Yerbas
    // qualifies, so neither zero, a negative nor NULL may pass as a parent.
    filtros.FiltroRubrosSubRubros(subRubros, 1, "");
    EXPECT_EQ(subRubros.Subject(), "Sub Rubro");
    EXPECT_EQ(subRubros.Field(), "");  // nothing asked for, nothing chosen
    EXPECT_EQ(selectorestest::Items(subRubros.cboFields), QStringList({"Nombre="}));
    // Only a row that hangs from a group is a sub-group.
    EXPECT_EQ(Contar("SELECT Count(*) FROM Rubros WHERE " + subRubros.WhereSQL()), 1);
    VornFiltro rubros;
    filtros.FiltroRubrosSubRubros(rubros, 0, "NOMBRE");
    EXPECT_EQ(rubros.Field(), "Nombre");
    // Kind 0 does not narrow the rows: the sub-group Yerbas is counted as well, which makes four.
    EXPECT_EQ(Contar("SELECT Count(*) FROM Rubros WHERE " + rubros.WhereSQL()), 4);

    VornFiltro marcas;
    filtros.FiltroMarcas(marcas, "Nombre");
    EXPECT_EQ(marcas.Table(), "Marcas");
    EXPECT_EQ(marcas.Subject(), "Marca");
    marcas.SetValue("don't");
    // The preset is joined here with an explicit company condition, and the apostrophe in the
    // searched text must reach the database doubled to find Don't Stop.
    EXPECT_EQ(Contar("SELECT Count(*) FROM Marcas WHERE Empresa = 1 AND" + marcas.GetSQL("", true)), 1);
    EXPECT_EQ(marcas.GetSQL("m", true), " LCase(m.Nombre) LIKE lcase('%don''t%')");

    VornFiltro productos;
    filtros.FiltroProductos(productos, "numero");
    EXPECT_EQ(selectorestest::Items(productos.cboFields), QStringList({"Numero=", "Nombre="}));
    EXPECT_EQ(productos.Field(), "Numero");
}

TEST_P(SeleccionEnBase, AdditionalFieldPresetListsTheCompanysFieldsOfTheTag) {
    VornFiltro fila;
    // The tag is given in lower case and finds the rows stored as 'CLIENTES'. Company 4's field
    // Ajeno must not be listed.
    clsFiltros().FiltroComodines(fila, "clientes", "");
    EXPECT_EQ(fila.Table(), "Comodines");
    EXPECT_EQ(fila.Subject(), "Campo Adicional");
    QStringList campos = selectorestest::Items(fila.cboFields);
    // The test does not rely on the order in which the fields are listed, so it sorts a copy here
    // and further down works out the expected name from whichever field is selected.
    std::sort(campos.begin(), campos.end());
    EXPECT_EQ(campos, QStringList({"Id1=", "Id2="}));
    // With no field asked for, this preset selects the first one, whereas the sub-group preset
    // above leaves none chosen. The checks that follow need a selected field, hence the ASSERT.
    ASSERT_EQ(fila.cboFields->currentIndex(), 0);
    fila.SetValue("x");
    const QString nombre = fila.Field() == "Id1" ? "CURP" : "[Apodo d'Ella]";
    EXPECT_EQ(fila.GetSQL("v", false), " LCase(v." + nombre + ") LIKE lcase('%x%')");
    EXPECT_EQ(fila.GetSQL("v", true), " LCase(v." + fila.Field() + ") LIKE lcase('%x%')");
    VornFiltro vacia;
    // No additional field exists for this tag, so the wanted "Campo" cannot be selected and the
    // combo stays without a current item.
    clsFiltros().FiltroComodines(vacia, "PRODUCTOS", "Campo");
    EXPECT_EQ(vacia.FieldsCount(), 0);
    EXPECT_EQ(vacia.cboFields->currentIndex(), -1);
}

TEST_P(SeleccionEnBase, CustomerRangeConditions) {
    // The condition does not restrict the company, so customer 6 of company 4 counts too: "all
    // customers" finds 1, 2, 3 and 6, and the range 001 to 002 finds 1, 2 and 6. Empty bounds are
    // still compared, as '' to '', and match nothing. Apostrophes in the bounds and in the kind
    // are doubled.
    const struct {
        const char *caso;
        bool rango;
        QString desde, hasta, tipo, prefijo;
        QString sql;
        int filas;
    } casos[] = {
        {"all customers", false, "", "", "C", "", "1=1 AND Clientes.Tipo ='C' ", 4},
        {"all suppliers", false, "", "", "P", "Clientes", "1=1 AND Clientes.Tipo ='P' ", 3},
        {"range", true, "001", "002", "C", "c",
         " (c.Numero >= '001' AND c.Numero <= '002')  AND c.Tipo ='C' ", 3},
        {"empty range", true, "", "", "C", "c.", " (c.Numero >= '' AND c.Numero <= '')  AND c.Tipo ='C' ", 0},
        {"quotes", true, "0'", "9'", "C'", "c",
         " (c.Numero >= '0''' AND c.Numero <= '9''')  AND c.Tipo ='C''' ", 0},
        {"kind never set", false, "", "", "", "c", "1=1 AND c.Tipo ='' ", 0},
    };
    for (const auto &c : casos) {
        Clientes control;
        control.SetTipoCliente(c.tipo);
        // Option 1 is the range and 0 is everyone. It is chosen before the texts are set because
        // going back to option 0 empties the boxes.
        control.ElegirOpcion(c.rango ? 1 : 0);
        control.ibxClientes[0]->SetText(c.desde);
        control.ibxClientes[1]->SetText(c.hasta);
        // GetSQL leaves the prefix ending in one dot: "c" becomes "c.", "c." stays, and an empty
        // one becomes "Clientes.".
        QString prefijo = c.prefijo;
        const QString sql = control.GetSQL(prefijo);
        EXPECT_EQ(sql, c.sql) << c.caso;
        EXPECT_TRUE(prefijo.endsWith('.') && !prefijo.endsWith("..")) << c.caso;
        // Cutting the dot off turns the prefix back into the table's alias, so the same condition
        // runs against "Clientes c" or "Clientes Clientes".
        EXPECT_EQ(Contar("SELECT Count(*) FROM Clientes " + prefijo.chopped(1) + " WHERE " + sql), c.filas)
            << c.caso;
    }
    // The advanced criteria follow, behind the same prefix.
    Clientes control;
    control.SetTipoCliente("C");
    // Adds Activo = 'A' to the condition, which leaves customers 1 and 2; customer 3 is marked
    // 'I'.
    control.BusquedaAvanzada->optActivo[0]->setChecked(true);
    QString prefijo;
    const QString sql = control.GetSQL(prefijo);
    EXPECT_EQ(sql, "1=1 AND Clientes.Tipo ='C'  AND Clientes.Activo = 'A' ");
    EXPECT_EQ(Contar("SELECT Count(*) FROM Clientes WHERE " + sql), 2);
}

TEST_P(SeleccionEnBase, CustomerNamesAreLookedUpInTheCompanyAndKind) {
    Clientes control;
    control.SetTipoCliente("C");
    control.ElegirOpcion(1);
    // An apostrophe is shown as an underscore. 100 exists but belongs to a supplier, so no name
    // appears under kind 'C', and 001 must give company 1's Juan Perez instead of company 4's Otra
    // Empresa. The misses come after a hit, so a name left over in the label would be noticed.
    const struct {
        QString numero, nombre;
    } casos[] = {{"002", "D_Angelo Hnos"}, {"100", ""}, {"9'9", ""}, {"001", "Juan Perez"}};
    for (const auto &c : casos) {
        control.ibxClientes[1]->SetText(c.numero);
        control.MostrarNombre(1);
        EXPECT_EQ(control.lblClientes[1]->text(), c.nombre) << c.numero.toStdString();
    }
    // Leaving the range clears both the number and the name found for it.
    control.ElegirOpcion(0);
    EXPECT_EQ(control.lblClientes[1]->text(), "");
    EXPECT_EQ(control.ibxClientes[1]->Text(), "");
}

TEST_P(SeleccionEnBase, UsualSupplierTakesTheIdOfTheRowItsNumberFound) {
    // The tag is the supplier's id, and it must come from the number: 101 and 100 both show Molino
    // Juan but give 5 and 4. Products 1 and 3 are calculated with supplier 4 and product 2 with
    // supplier 5, hence the counts 2, 1 and 0. A number that names no supplier gives -1, which
    // matches no product.
    const struct {
        QString numero, etiqueta, tag;
        int productos;
    } casos[] = {
        {"101", "Molino Juan", "5", 1},  // the name is shared with supplier 4
        {"100", "Molino Juan", "4", 2},
        {"102", "O_Brien SA", "7", 0},
        {"999", "Proveedor no Encontrado", "-1", 0},
        {"10'1", "Proveedor no Encontrado", "-1", 0},
        {"001", "Proveedor no Encontrado", "-1", 0},  // a customer's number
    };
    for (const auto &c : casos) {
        ProveedorHabitual control;
        control.SetText(c.numero);
        // The lookup takes place here, so the name, the tag and the condition are read after it.
        control.ibxProveedor->AlSalir();
        EXPECT_EQ(control.lProveedor(), c.etiqueta) << c.numero.toStdString();
        EXPECT_EQ(control.Tag(), c.tag) << c.numero.toStdString();
        // One prefix comes without a dot and the other with it; both must end with exactly one.
        QString p = "p", pc = "pc.";
        const QString sql = control.GetSQL(p, pc);
        EXPECT_EQ(sql, " AND pc.ProveedorCalculo = " + c.tag);
        EXPECT_EQ(p, "p.");
        EXPECT_EQ(pc, "pc.");
        EXPECT_EQ(Contar("SELECT Count(*) FROM Productos p, ProductosCombinacionesCabecera pc "
                         "WHERE p.IdProducto = pc.IdProducto" +
                         sql),
                  c.productos)
            << c.numero.toStdString();
    }
    // No number has been looked up on this control, yet its condition must be valid SQL and match
    // no product.
    ProveedorHabitual sinValidar;
    QString p, pc = "pc";
    EXPECT_EQ(Contar("SELECT Count(*) FROM Productos p, ProductosCombinacionesCabecera pc "
                     "WHERE p.IdProducto = pc.IdProducto" +
                     sinValidar.GetSQL(p, pc)),
              0);
    // GetFromSQL gives the table under the alias passed in; when the alias is the table's own
    // name, it returns that name alone.
    QString alias = "pp";
    EXPECT_EQ(Contar("SELECT Count(*) FROM " + sinValidar.GetFromSQL(alias) + " WHERE pp.IdCliente = 5"), 1);
    QString tabla = "ProductosProveedores";
    EXPECT_EQ(sinValidar.GetFromSQL(tabla), "ProductosProveedores");
    // Numbers that were not found are reported in the label, without opening a message.
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(SeleccionEnBase, UsualSupplierTellsTheDatabasesMessageWhenTheLookupCannotRun) {
    ProveedorHabitual control;
    control.SetText("100");
    // A successful lookup comes first, so the failure below has to replace a supplier already
    // found.
    control.ibxProveedor->AlSalir();
    EXPECT_TRUE(control.Validated());
    // Without the table the query fails instead of returning no row. The two outcomes differ: a
    // failure leaves tag 0 and its own label, a number not found leaves -1.
    ejecutar({"DROP TABLE Clientes"});
    control.SetText("101");
    control.ibxProveedor->AlSalir();
    EXPECT_EQ(control.lProveedor(), "No se pudo buscar el proveedor");
    EXPECT_EQ(control.Tag(), "0");
    control.show();
    // The name of the database goes into the capture's name, so the two runs do not share one.
    testsupport::Capturar(&control, QStringLiteral("ProveedorHabitual_falla_") + nombreBase({GetParam(), 0}));
    EXPECT_FALSE(control.Validated());
    // The lines below index the first message, so the test must stop here if there is none.
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.startsWith("No se pudo buscar el proveedor: "))
        << dialogos.shown()[0].text.toStdString();
    EXPECT_GT(dialogos.shown()[0].text.size(), QString("No se pudo buscar el proveedor: ").size())
        << "the database's own words follow";
    EXPECT_EQ(dialogos.shown()[0].style, platform::MsgStyle::Exclamation);
    // Once the number names no supplier again, that is what it says.
    control.InitControl();
    EXPECT_EQ(control.lProveedor(), "");
    // The table is still gone, but InitControl has cleared the failed state, so an empty number
    // brings the ordinary prompt. The earlier message stays in the record, which is why the last
    // one is read.
    control.SetText("");
    EXPECT_FALSE(control.Validated());
    EXPECT_EQ(dialogos.shown().back().text, "Ingrese un Proveedor");
}

TEST_P(SeleccionEnBase, PickListShowsTheRowsRelatedToTheOwner) {
    // The blank in the relation's name makes brackets necessary in SQL; the list is given the
    // plain name further down.
    EjecutarJet("CREATE TABLE [Marcas Relacion] (IdDueno LONG, IdMarca LONG)");
    EjecutarJet("INSERT INTO [Marcas Relacion] (IdDueno, IdMarca) VALUES (10, 1)");
    EjecutarJet("INSERT INTO [Marcas Relacion] (IdDueno, IdMarca) VALUES (10, 2)");
    EjecutarJet("INSERT INTO [Marcas Relacion] (IdDueno, IdMarca) VALUES (11, 3)");
    AddRemoveItems lista;
    lista.SetTable("Marcas");
    lista.SetFieldsNames("IdMarca, Nombre");
    lista.SetFieldsWidths("600,2000");
    lista.SetIdField("IdMarca");
    lista.SetOrder("Nombre");
    lista.SetTableRelation("Marcas Relacion");
    lista.SetTableRelationIdField("IdDueno");
    // The table, its fields and the relation are set beforehand. The two columns come from the
    // field list and exist before any row is shown.
    lista.OpenDB();
    EXPECT_EQ(lista.ColumnCount(), 2);
    lista.SetTableRelationIdValue(10);
    // The new owner's rows are loaded by this call. Owner 11's brand must not appear for owner 10.
    lista.ShowRows();
    std::vector<QStringList> filas = lista.FillArray();
    // Sorting by id makes this a check of the contents, not of the order set through SetOrder.
    std::sort(filas.begin(), filas.end());
    EXPECT_EQ(filas, (std::vector<QStringList>{{"1", "Playadito"}, {"2", "Don't Stop"}}));
    // Owner 12 has no related rows: the list empties, including what it showed for owner 10, but
    // keeps its columns.
    lista.SetTableRelationIdValue(12);
    lista.ShowRows();
    EXPECT_EQ(lista.RowCount(), 0);
    EXPECT_EQ(lista.ColumnCount(), 2);
    EXPECT_TRUE(lista.FillArray().empty());
}

TEST_P(SeleccionEnBase, AdditionalFieldValueByTheCaption) {
    ElegirComodin control;
    // The caption picks the additional field, and the id and the table pick its value. The result
    // is empty when that customer has no value, when the table does not match, and when the
    // table's name contains quotes, which must be taken as plain text.
    const struct {
        QString label;
        int idCampo;
        QString tabla, valor;
    } casos[] = {{"CURP", 1, "CLIENTES", "ABC123"},
                 {"Apodo d'Ella", 1, "CLIENTES", "Juancho"},
                 {"CURP", 2, "CLIENTES", ""},
                 {"CURP", 1, "PRODUCTOS", ""},
                 {"CURP", 1, "CLIENTES' OR '1'='1", ""}};
    for (const auto &c : casos) {
        control.SetLabel(c.label);
        EXPECT_EQ(control.ComodinValor(c.idCampo, c.tabla), c.valor) << c.label.toStdString();
    }
}

// Each test above runs once on Jet and once on MySql, with nombreBase supplying the suffix that
// tells the runs apart.
INSTANTIATE_TEST_SUITE_P(Bases, SeleccionEnBase, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
