/*
 * Tests the controls that turn a typed code into a row: activity, zone, brand and price list.
 * SetText puts the code in the box, AlSalir looks it up as if the user had left the box, and the
 * label and the id then show the outcome, with Tag2 as a second sign for brands and price lists.
 * The last tests go through the shared lookup window, which is modal, so what happens in it is
 * queued on a timer before it opens. Building a brand or price list control clears a session flag,
 * so order matters there.
 */
#include "SelectoresFixture.h"
#include "controls/InputBox.h"
#include "controls/PropertyBag.h"
#include "controls/Twips.h"
#include "controls/basVornCommon.h"
#include "controls/frmBuscar2.h"
#include "selectors/Actividad.h"
#include "selectors/ListasPrecio.h"
#include "selectors/Marcas.h"
#include "selectors/Zonas.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

class Busquedas : public selectorestest::SelectoresTest {
protected:
    void SetUp() override {
        SelectoresTest::SetUp();
        // Rows that must be kept apart. Code 1 is both customer activity 1 and supplier activity
        // 4; activity 2 and zone 3 belong to branch 2; activity 6 and brand 3 belong to company 4,
        // and brand 3 repeats the code DON. Two price lists share the name Mayorista.
        ejecutar({
            "INSERT INTO ClientesActividades VALUES (1, '1', 'Almacenes', 'CLIENTES', 1, 1)",
            "INSERT INTO ClientesActividades VALUES (2, '2', 'Particulares', 'CLIENTES', 1, 2)",
            "INSERT INTO ClientesActividades VALUES (4, '1', 'Molinos', 'PROVEEDORES', 1, 1)",
            "INSERT INTO ClientesActividades VALUES (6, '3', 'Bodegas', 'CLIENTES', 4, 1)",
            "INSERT INTO Zonas (IdZona, Numero, Nombre, Empresa, Sucursal) VALUES (3, '7', 'Norte', 1, 2)",
            "INSERT INTO Marcas (IdMarca, Codigo, Nombre, Empresa) VALUES (1, 'PLA', 'Playadito', 1)",
            "INSERT INTO Marcas (IdMarca, Codigo, Nombre, Empresa) VALUES (2, 'DON', 'Don''t <Stop>', 1)",
            "INSERT INTO Marcas (IdMarca, Codigo, Nombre, Empresa) VALUES (3, 'DON', 'Ajena', 4)",
            "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (1, '1', 'General', 1)",
            "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (2, '2', 'Mayorista', 1)",
            "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (5, '5', 'Mayorista', 1)",
        });
    }

    // Types the code and leaves the box, as the user does.
    static void Teclear(BusquedaPorCodigo &control, InputBox *caja, const QString &codigo) {
        // The box is passed separately because each control has its own member for it; in Marcas
        // it is called ibxActividad.
        control.SetText(codigo);
        caja->AlSalir();
    }
};

TEST_F(Busquedas, TheActivitySearchFollowsTheKind) {
    Actividad actividad;
    // A new control searches customer activities in its box while its list statement below is on
    // suppliers. The two agree once a kind of C or P is set.
    EXPECT_EQ(
        actividad.ibxActividad->BrowseSQL(),
        "SELECT Codigo, Nombre FROM ClientesActividades WHERE Empresa=1 AND Sucursal=1 AND Tabla='CLIENTES'");
    EXPECT_EQ(actividad.ibxActividad->ReturnField(), "Codigo");
    EXPECT_EQ(actividad.ibxActividad->SearchField(), "Nombre");
    // Only "C" gives the list customer activities.
    EXPECT_EQ(actividad.SentenciaLista(),
              "SELECT Codigo,Nombre as Descripcion FROM ClientesActividades "
              "WHERE Empresa=1 and Sucursal=1 and Tabla='PROVEEDORES'");
    // An unknown kind such as x searches CLIENTES in the box, as C does. Setting a kind also drops
    // the branch condition.
    const struct {
        const char *tipo, *tabla;
    } casos[] = {{"P", "PROVEEDORES"}, {"C", "CLIENTES"}, {"x", "CLIENTES"}};
    for (const auto &caso : casos) {
        actividad.SetClienteOProveedor(caso.tipo);
        EXPECT_EQ(actividad.ibxActividad->BrowseSQL(),
                  QString("SELECT Codigo, Nombre FROM ClientesActividades WHERE Empresa=1 AND Tabla='%1'")
                      .arg(caso.tabla));
    }
    actividad.SetClienteOProveedor("C");
    EXPECT_TRUE(actividad.SentenciaLista().endsWith("Tabla='CLIENTES'"));
    // A reset keeps the kind and narrows the search to the branch again.
    actividad.SetClienteOProveedor("P");
    actividad.InitControl();
    EXPECT_TRUE(actividad.ibxActividad->BrowseSQL().endsWith("Sucursal=1 AND Tabla='PROVEEDORES'"));
}

TEST_F(Busquedas, LeavingTheActivityBoxLooksTheCodeUpInTheSearchedKind) {
    // There are two ways of having no activity: a code without a row gives -1 and a message in the
    // label, a blank box gives 0 and an empty label. In "1'" the quote is part of the code and
    // ends as a plain not found, without a dialog.
    const struct {
        const char *tipo, *codigo;
        QString etiqueta;
        int id;
    } casos[] = {
        {"C", "1", "Almacenes", 1},
        {"P", "1", "Molinos", 4},
        {"C", "2", "Particulares", 2},              // another branch: the kind's search covers every branch
        {"C", "3", "Actividad no Encontrada", -1},  // another company
        {"C", "99", "Actividad no Encontrada", -1},
        {"C", "1'", "Actividad no Encontrada", -1},
        {"C", "   ", "", 0},  // blanks: no activity
    };
    for (const auto &caso : casos) {
        Actividad actividad;
        actividad.SetClienteOProveedor(caso.tipo);
        Teclear(actividad, actividad.ibxActividad, caso.codigo);
        EXPECT_EQ(actividad.NombreActividad(), caso.etiqueta) << caso.tipo << caso.codigo;
        EXPECT_EQ(actividad.lblActividad->text(), caso.etiqueta);
        EXPECT_EQ(actividad.IdActividad(), caso.id) << caso.tipo << caso.codigo;
    }
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(Busquedas, ABoxLeftBlankForgetsTheChoice) {
    Actividad actividad;
    Teclear(actividad, actividad.ibxActividad, "1");
    // There must be a choice first, or forgetting it would prove nothing.
    ASSERT_EQ(actividad.IdActividad(), 1);
    Teclear(actividad, actividad.ibxActividad, "");
    EXPECT_EQ(actividad.Label(), "");
    EXPECT_EQ(actividad.IdActividad(), 0);
    Marcas marcas;
    Teclear(marcas, marcas.ibxActividad, "PLA");
    ASSERT_EQ(marcas.IdMarca(), 1);
    Teclear(marcas, marcas.ibxActividad, "");
    EXPECT_EQ(marcas.Label(), "");
    EXPECT_EQ(marcas.IdMarca(), 0);
    // Tag2 says "-1" for none although the id is 0, so the two must not be compared with each
    // other.
    EXPECT_EQ(marcas.Tag2(), "-1");
    // A reset forgets the label too.
    Teclear(actividad, actividad.ibxActividad, "1");
    actividad.InitControl();
    EXPECT_EQ(actividad.Text(), "");
    EXPECT_EQ(actividad.Label(), "");
    // A reset gives -1, where a box left blank gives 0.
    EXPECT_EQ(actividad.IdActividad(), -1);
}

TEST_F(Busquedas, ZonesSearchTheCompanyUntilAResetNarrowsThemToTheBranch) {
    Zonas zonas;
    EXPECT_EQ(zonas.ibxZona->BrowseSQL(), "SELECT Numero, Nombre FROM Zonas WHERE Empresa=1");
    EXPECT_EQ(zonas.ibxZona->ReturnField(), "Numero");
    EXPECT_EQ(zonas.IdZona(), -1);
    // Zone 3 belongs to branch 2, so it is found while the search covers the company. Once
    // InitControl adds Sucursal = 1, the same code finds nothing.
    Teclear(zonas, zonas.ibxZona, "7");
    EXPECT_EQ(zonas.Label(), "Norte");
    EXPECT_EQ(zonas.IdZona(), 3);
    zonas.InitControl();
    EXPECT_EQ(zonas.ibxZona->BrowseSQL(),
              "SELECT Numero, Nombre FROM Zonas WHERE Empresa=1 AND Sucursal = 1");
    Teclear(zonas, zonas.ibxZona, "7");
    EXPECT_EQ(zonas.Label(), "Zona no Encontrada");
    EXPECT_EQ(zonas.IdZona(), -1);
}

TEST_F(Busquedas, ABrandIsTheRowOfItsCodeWhateverItsName) {
    // The code DON also exists in company 4 as brand 3; the expected id 2 shows that the company
    // is part of the search.
    const struct {
        const char *codigo;
        QString etiqueta;
        int id;
        QString tag;
    } casos[] = {
        {"PLA", "Playadito", 1, "1"},
        // The name shows with its unsafe characters replaced; the id is still the row's.
        {"DON", "Don_t _Stop_", 2, "2"},
        {"XYZ", "Marca no Encontrada", -1, "-1"},
    };
    for (const auto &caso : casos) {
        Marcas marcas;
        Teclear(marcas, marcas.ibxActividad, caso.codigo);
        EXPECT_EQ(marcas.lblMarca->text(), caso.etiqueta) << caso.codigo;
        EXPECT_EQ(marcas.IdMarca(), caso.id) << caso.codigo;
        EXPECT_EQ(marcas.Tag2(), caso.tag) << caso.codigo;
    }
}

TEST_F(Busquedas, APriceListIsTheRowOfItsNumber) {
    // An unknown number gives the id 0, where an unknown brand gives -1. Tag2 is "-1" in both
    // cases.
    const struct {
        const char *numero;
        QString etiqueta;
        int id;
        QString tag;
    } casos[] = {
        {"2", "Mayorista", 2, "2"},
        {"5", "Mayorista", 5, "5"},  // two lists of one name: each by its number
        {"9", "Lista no Encontrada", 0, "-1"},
    };
    for (const auto &caso : casos) {
        ListasPrecio listas;
        EXPECT_EQ(listas.IdLista(), -1);
        Teclear(listas, listas.ibxLista, caso.numero);
        EXPECT_EQ(listas.lblLista->text(), caso.etiqueta) << caso.numero;
        EXPECT_EQ(listas.IdLista(), caso.id) << caso.numero;
        EXPECT_EQ(listas.Tag2(), caso.tag) << caso.numero;
    }
}

TEST_F(Busquedas, ACallersStatementOnCodigoIsTakenAsOneOnNumero) {
    ListasPrecio listas;
    listas.SetText("5");
    QString sql = "SELECT Numero,Nombre FROM Listas_Precios WHERE Empresa=1 AND Codigo = '5'";
    // The statement is passed by reference and rewritten in place: Codigo becomes Numero, the
    // column that price lists are searched by. Brands are searched by Codigo, so theirs works as
    // written.
    listas.ibxLista_OnValidated(sql);
    EXPECT_EQ(sql, "SELECT Numero,Nombre FROM Listas_Precios WHERE Empresa=1 AND Numero = '5'");
    EXPECT_EQ(listas.IdLista(), 5);
    EXPECT_EQ(listas.Label(), "Mayorista");
    Marcas marcas;
    QString deMarca = "SELECT Codigo,Nombre FROM Marcas WHERE Empresa=1 AND Codigo = 'DON'";
    marcas.ibxActividad_OnValidated(deMarca);
    EXPECT_EQ(marcas.IdMarca(), 2);
    // A statement that cannot run names no row.
    QString mala = "SELECT Codigo,Nombre FROM MarcasQueNoEstan";
    // Brand 2 from the statement before must not survive the failure. The id is 0 here, not the -1
    // of a code without a row.
    marcas.ibxActividad_OnValidated(mala);
    EXPECT_EQ(marcas.Label(), "Marca no Encontrada");
    EXPECT_EQ(marcas.IdMarca(), 0);
    EXPECT_EQ(marcas.Tag2(), "-1");
}

TEST_F(Busquedas, BrandsAndPriceListsTurnTheLookupsActivityFilterOff) {
    for (int i = 0; i < 2; ++i) {
        // Set again on each pass, because building the control clears it.
        sesion.MostrarFiltroActividad = true;
        std::unique_ptr<QWidget> control;
        if (i == 0)
            control = std::make_unique<Marcas>();
        else
            control = std::make_unique<ListasPrecio>();
        EXPECT_FALSE(sesion.MostrarFiltroActividad) << i;
    }
    sesion.MostrarFiltroActividad = true;
    // Building these two leaves the flag alone; for Actividad it is the search button that clears
    // it.
    Zonas zonas;
    Actividad actividad;
    EXPECT_TRUE(sesion.MostrarFiltroActividad);
}

TEST_F(Busquedas, TheFrameAndTheControlEndWhereTheLabelEnds) {
    ListasPrecio listas;
    // The control is captured by reference, so each call measures the label as it is then: left
    // edge, plus width, plus a margin of 100 twips in pixels.
    const auto esperado = [&listas] {
        return listas.lblLista->x() + listas.lblLista->width() + controls::APixeles(100);
    };
    Teclear(listas, listas.ibxLista, "2");
    const int conCorto = listas.width();
    EXPECT_EQ(conCorto, esperado());
    EXPECT_EQ(listas.Frame1->width(), conCorto);
    listas.SetLabel("Una lista de precios con un nombre bastante más largo");
    EXPECT_GT(listas.width(), conCorto);
    EXPECT_EQ(listas.width(), esperado());
    EXPECT_EQ(listas.Frame1->width(), esperado());
    // Only the text and the width change.
    EXPECT_EQ(listas.IdLista(), 2);
    EXPECT_EQ(listas.Tag2(), "2");
}

TEST_F(Busquedas, SettingsKeptWithTheWindowGoThroughTheirProperties) {
    Actividad origen;
    controls::PropertyBag bag;
    origen.WriteProperties(bag);
    // Caption is not written while nothing has set it. After SetCaption it goes into the bag,
    // which is how the copy gets it.
    EXPECT_EQ(bag.names(), QStringList({"BackColor", "Enabled", "SQLWhere"}));
    origen.SetCaption("Rubro");
    origen.SetBackColor(QColor(250, 240, 200));
    origen.SetEnabled(false);
    origen.SetSQLWhere("Activo = 'S'");
    // Written into the same bag again: the new values replace the old ones, and the copy reads
    // just these.
    origen.WriteProperties(bag);
    Actividad copia;
    copia.ReadProperties(bag);
    EXPECT_EQ(copia.Caption(), "Rubro");
    EXPECT_EQ(copia.Frame1->title(), "Rubro");
    EXPECT_EQ(copia.BackColor(), QColor(250, 240, 200));
    EXPECT_EQ(copia.ibxActividad->BackColor(), QColor(250, 240, 200));
    EXPECT_FALSE(copia.Enabled());
    EXPECT_EQ(copia.SQLWhere(), "Activo = 'S'");
    // The windows store the system's button face as a number; a value that cannot be read ends
    // the reading, leaving the rest as they were.
    controls::PropertyBag dañada;
    dañada.WriteProperty("Caption", "Zona", QString());
    dañada.WriteProperty("BackColor", "amarillo", QVariant());
    dañada.WriteProperty("Enabled", false, QVariant());
    Zonas zonas;
    // Caption is read before BackColor, and Enabled after it: Zona arrives, the colour fails, and
    // the stored false is not reached, so the control stays enabled. Changing the order of reading
    // would change what survives.
    zonas.ReadProperties(dañada);
    EXPECT_EQ(zonas.Caption(), "Zona");
    EXPECT_TRUE(zonas.Enabled());
    // The conversion error is dealt with inside and does not stay set for the caller.
    EXPECT_FALSE(platform::ErrorState::isSet());
}

TEST_F(Busquedas, TheListLoadsBehindTheWaitWindow) {
    Marcas marcas;
    EXPECT_EQ(marcas.SentenciaLista(),
              "SELECT IdMarca,Codigo,Nombre as Descripcion FROM Marcas WHERE Empresa=1");
    ListasPrecio listas;
    EXPECT_EQ(listas.SentenciaLista(),
              "SELECT IdLista,Numero,Nombre as Descripcion FROM Listas_Precios WHERE Empresa=1");
    Zonas zonas;
    EXPECT_EQ(zonas.SentenciaLista(), "SELECT Numero,Nombre as Descripcion FROM Zonas WHERE Empresa=1");
    marcas.OpenDB();
    // Opening twice before one close must raise no error.
    marcas.OpenDB();
    marcas.CloseDB();
    EXPECT_FALSE(platform::ErrorState::isSet());
}

// The lookup dialog, driven the way a user picks a row; every test program installs the
// selection controls it places.
class BusquedaConDialogo : public Busquedas {
protected:
    // Runs `accion` while the shared lookup window is up, choosing the row whose second column
    // is `nombre`.
    static void ElegirAlAbrir(const QString &nombre) {
        // A delay of 0 runs this when an event loop next turns, which is the modal loop of the
        // window. The function must therefore be called before the click, which does not return
        // until the window closes. The name is copied because the function has ended by then.
        QTimer::singleShot(0, [nombre] {
            frmBuscar2 &v = frmBuscar2::Instancia();
            // If no row has the name, the current row stays as it was and the window closes all
            // the same.
            for (int fila = 0; fila < v.Modelo().rowCount(); ++fila)
                if (v.Modelo().Valor(fila, 1).toString() == nombre)
                    v.DataGrid->setCurrentIndex(v.Modelo().index(fila, 0));
            v.CloseSearch();
        });
    }
};

TEST_F(BusquedaConDialogo, TheFindButtonSearchesAndTheChosenCodeIsLookedUp) {
    sesion.MostrarFiltroActividad = true;
    Marcas marcas;
    ElegirAlAbrir("Playadito");
    marcas.cmdFindActividad->click();
    // The dialog puts just the code in the box; label and id follow when the box is left.
    EXPECT_EQ(marcas.Text(), "PLA");
    marcas.ibxActividad->AlSalir();
    EXPECT_EQ(marcas.Label(), "Playadito");
    EXPECT_EQ(marcas.IdMarca(), 1);

    Actividad actividad;
    actividad.SetClienteOProveedor("P");
    // Building marcas cleared the flag, so without this line the check after the click would hold
    // whatever the button did.
    sesion.MostrarFiltroActividad = true;
    ElegirAlAbrir("Molinos");
    actividad.cmdFindActividad->click();
    // A search from the activity box offers no activity filter of its own.
    EXPECT_FALSE(sesion.MostrarFiltroActividad);
    EXPECT_EQ(actividad.Text(), "1");
    actividad.ibxActividad->AlSalir();
    // Code 1 is also the customer activity Almacenes; the kind P makes it 4.
    EXPECT_EQ(actividad.IdActividad(), 4);
}

TEST_F(BusquedaConDialogo, TheLookupDialogFiltersByTheTypedActivity) {
    ejecutar({"INSERT INTO Clientes (IdCliente, Empresa, Nombre, IdActividad) VALUES (1, 1, 'García', 1)",
              "INSERT INTO Clientes (IdCliente, Empresa, Nombre, IdActividad) VALUES (2, 1, 'Gómez', 2)"});
    sesion.MostrarFiltroActividad = true;
    // Filled inside the window and checked after it has closed. Capturing them by reference works
    // because AbrirBusqueda does not return before that.
    QString tipo, sentenciaActividad;
    bool visible = false;
    QStringList nombres;
    QTimer::singleShot(0, [&] {
        frmBuscar2 &v = frmBuscar2::Instancia();
        auto *actividad = dynamic_cast<Actividad *>(v.Actividades);
        ASSERT_NE(actividad, nullptr);
        tipo = actividad->ClienteOProveedor();
        sentenciaActividad = actividad->ibxActividad->BrowseSQL();
        visible = actividad->VisibleEnPantalla() && !actividad->isHidden();
        // The filter's own search cannot take the window's rows away.
        actividad->cmdFindActividad->click();
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(v.SentenciaBase(), "SELECT IdCliente, Nombre FROM Clientes WHERE Clientes.Empresa = 1");
        actividad->SetText("2");
        // G fits García and Gómez alike, so it is the activity that leaves Gómez alone in the
        // result.
        v.txtSearch->setText("G");
        v.Buscar();
        for (int fila = 0; fila < v.Modelo().rowCount(); ++fila)
            nombres << v.Modelo().Valor(fila, 1).toString();
        v.reject();
    });
    basVornCommon::AbrirBusqueda("SELECT IdCliente, Nombre FROM Clientes WHERE Clientes.Empresa = 1",
                                 QString(), "IdCliente", "Nombre", "Nombre");
    // The filter is on suppliers even though the statement lists customers.
    EXPECT_EQ(tipo, "P");
    EXPECT_EQ(sentenciaActividad,
              "SELECT Codigo, Nombre FROM ClientesActividades WHERE Empresa=1 AND Tabla='PROVEEDORES'");
    EXPECT_TRUE(visible);
    EXPECT_EQ(nombres, QStringList{"Gómez"});
}

}  // namespace
