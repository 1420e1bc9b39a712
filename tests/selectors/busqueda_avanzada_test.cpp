// The advanced customer filter: its conditions, and the countries it offers, on SQLite and on the
// MySQL test server.
#include "SelectoresFixture.h"
#include "controls/InputBox.h"
#include "selectors/Actividad.h"
#include "selectors/Provincias.h"
#include "selectors/frmClientesBusquedaAvanzada.h"
#include "support/Captura.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QRadioButton>
#include <QToolButton>

namespace {

using consultastest::Base;
using selectorestest::Items;

// Three customers tell the conditions apart. Uno is active, in province 2 and country 1, with
// activity 7. Dos is the inactive one, in the same province and country, without an activity. Tres
// is active, in province 3 and country 2, with activity 7.
class BusquedaAvanzada : public selectorestest::SelectoresAmbasBases {
protected:
    void SetUp() override {
        SelectoresAmbasBases::SetUp();
        // A skip in the base SetUp leaves just that function, so without this return the inserts
        // would still run.
        if (IsSkipped()) return;
        ejecutar({"INSERT INTO Provincias (Codigo, Nombre, idPais) VALUES (2, 'Córdoba', 1)",
                  "INSERT INTO Provincias (Codigo, Nombre, idPais) VALUES (3, 'Santa Fe', 1)",
                  "INSERT INTO Provincias (Codigo, Nombre, idPais) VALUES (9, 'Montevideo', 2)",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('PAISES', 1, 'Argentina')",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('PAISES', 2, 'Uruguay')",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('PAISES', 3, 'Chile')",
                  "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('MONEDAS', 4, 'Peso')",
                  "INSERT INTO ClientesActividades VALUES (7, 'MAY', 'Mayorista', 'CLIENTES', 1, 1)",
                  "INSERT INTO Clientes (IdCliente, Empresa, Tipo, Nombre, Provincia, idPais, IdActividad, "
                  "Activo) "
                  "VALUES (1, 1, 'C', 'Uno', 2, 1, 7, 'A')",
                  "INSERT INTO Clientes (IdCliente, Empresa, Tipo, Nombre, Provincia, idPais, IdActividad, "
                  "Activo) "
                  "VALUES (2, 1, 'C', 'Dos', 2, 1, 0, 'I')",
                  "INSERT INTO Clientes (IdCliente, Empresa, Tipo, Nombre, Provincia, idPais, IdActividad, "
                  "Activo) "
                  "VALUES (3, 1, 'C', 'Tres', 3, 2, 7, 'A')"});
    }
    // Conditions start with AND, so they can follow 1=1, and an empty text still gives a valid
    // statement.
    int Clientes(const QString &condiciones) {
        return consultar("SELECT Count(*) FROM Clientes WHERE 1=1" + condiciones).toInt();
    }
};

TEST_P(BusquedaAvanzada, ConditionsOfEachChoice) {
    frmClientesBusquedaAvanzada f;
    QString prefijo = "Clientes.";
    EXPECT_EQ(f.GetSQL(prefijo), "") << "nothing chosen";
    EXPECT_EQ(Clientes(f.GetSQL(prefijo)), 3);

    // Chosen by id, since the position depends on how the list is ordered.
    f.Provincias1->cboProvincias->setCurrentIndex(f.Provincias1->cboProvincias->findData(2));
    // Button 0 asks for active customers, 1 for those not active, and 2 for both, which adds no
    // condition.
    f.optActivo[1]->setChecked(true);
    EXPECT_EQ(f.GetSQL(prefijo), " AND Clientes.Provincia = 2 AND Clientes.Activo <> 'A' ");
    EXPECT_EQ(Clientes(f.GetSQL(prefijo)), 1);

    f.optActivo[0]->setChecked(true);
    f.Actividad1->ibxActividad->SetText("MAY");
    // The condition uses the id, which is there once the box has been left and MAY looked up as 7.
    f.Actividad1->ibxActividad->AlSalir();
    // Fatal, because the texts below make no sense without activity 7.
    ASSERT_EQ(f.Actividad1->IdActividad(), 7);
    EXPECT_EQ(f.GetSQL(prefijo),
              " AND Clientes.Provincia = 2 AND Clientes.idActividad = 7 AND Clientes.Activo = 'A' ");
    EXPECT_EQ(Clientes(f.GetSQL(prefijo)), 1);

    f.Provincias1->cboProvincias->setCurrentIndex(0);  // "(Todas las Provincias)"
    f.optActivo[2]->setChecked(true);
    // Tres alone is left: activity 7 fits Uno as well, but Uruguay is country 2.
    f.cboPais->setCurrentIndex(f.cboPais->findText("Uruguay"));
    EXPECT_EQ(f.GetSQL(prefijo), " AND Clientes.idActividad = 7 AND Clientes.idPais = 2");
    EXPECT_EQ(Clientes(f.GetSQL(prefijo)), 1);

    // GetSQL takes the prefix by reference and writes the default back into a blank one. A given
    // prefix is used as it stands, so it must bring its own dot.
    QString vacio = "  ";
    EXPECT_EQ(f.GetSQL(vacio), " AND Clientes.idActividad = 7 AND Clientes.idPais = 2");
    EXPECT_EQ(vacio, "Clientes.") << "a blank prefix stands for the customer table";
    QString otro = "c.";
    EXPECT_EQ(f.GetSQL(otro), " AND c.idActividad = 7 AND c.idPais = 2");
}

TEST_P(BusquedaAvanzada, EachShowingOffersTheCountriesAgainWithNoneChosen) {
    frmClientesBusquedaAvanzada f;
    // Sorted by name, not by id, and without the MONEDAS row of the same table.
    EXPECT_EQ(Items(f.cboPais), QStringList({"Argentina=1", "Chile=3", "Uruguay=2"}));
    EXPECT_EQ(f.cboPais->currentIndex(), -1);
    f.show();
    testsupport::Capturar(&f, "frmClientesBusquedaAvanzada");
    f.Provincias1->cboProvincias->setCurrentIndex(f.Provincias1->cboProvincias->findData(3));
    f.cboPais->setCurrentIndex(f.cboPais->findText("Chile"));
    // Accepting hides the window but does not destroy it, so GetSQL can still read the choices
    // afterwards.
    f.cmdAceptar->click();
    EXPECT_FALSE(f.isVisible());
    QString prefijo = "Clientes.";
    EXPECT_EQ(f.GetSQL(prefijo), " AND Clientes.Provincia = 3 AND Clientes.idPais = 3");
    // Added while the window is hidden, so it can appear below only if showing reads the countries
    // again. That same reload is what drops the choice of Chile.
    ejecutar("INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('PAISES', 5, 'Bolivia')");
    f.show();
    EXPECT_EQ(Items(f.cboPais), QStringList({"Argentina=1", "Bolivia=5", "Chile=3", "Uruguay=2"}));
    EXPECT_EQ(f.GetSQL(prefijo), " AND Clientes.Provincia = 3") << "the province stays, the country goes";
    f.cmdSalir->click();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.GetSQL(prefijo), " AND Clientes.Provincia = 3") << "Salir keeps the choices as Aceptar does";
}

INSTANTIATE_TEST_SUITE_P(Bases, BusquedaAvanzada, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
