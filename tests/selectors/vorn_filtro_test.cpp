// The filter row: its condition text for each setting and value, its layout in twips and its
// stored properties; the presets' alignment of several rows.
#include "controls/PropertyBag.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/VornFiltro.h"
#include "selectors/clsFiltros.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(VornFiltro, AFreshRowIsOnWithContieneAndNoField) {
    VornFiltro fila;
    EXPECT_TRUE(fila.Status());
    EXPECT_FALSE(fila.ExactMatch());
    EXPECT_EQ(fila.cboContiene->itemText(0), "contiene");
    EXPECT_EQ(fila.cboContiene->itemText(1), "contiene exactamente");
    EXPECT_EQ(fila.Subject(), "{Subject}");
    EXPECT_EQ(fila.FieldsCount(), 0);
    EXPECT_EQ(fila.Field(), "");
    // Without a selected field there is nothing to compare, so the condition is empty even though
    // the row is on.
    EXPECT_EQ(fila.GetSQL("Clientes", true), "");
    EXPECT_TRUE(fila.AutoAlign());
    // Only the align point, moved by the automatic layout, differs from its stored default.
    controls::PropertyBag bolsa;
    // A property equal to its default is not written, so the names in the bag are the ones that
    // changed.
    fila.WriteProperties(bolsa);
    EXPECT_EQ(bolsa.names(), QStringList{"AlignPoint"});
}

TEST(VornFiltro, ConditionForEachSettingAndValue) {
    // With an empty prefix the row's own table, "Clientes", qualifies the field. Without an exact
    // match, blanks become %, so "juan perez" gives '%juan%perez%' and finds both words in that
    // order. A name that is not a plain identifier goes between brackets; an empty one, or one
    // holding a closing bracket, gives no condition.
    const struct {
        const char *caso;
        QString name, tempName;
        bool exacta;
        QString valor, prefijo;
        bool tempField;
        QString sql;
    } casos[] = {
        {"words", "Nombre", "", false, "juan perez", "", true,
         " LCase(Clientes.Nombre) LIKE lcase('%juan%perez%')"},
        {"exact, lower case", "Nombre", "", true, "Juan PEREZ", "", true,
         " LCase(Clientes.Nombre) = 'juan perez'"},
        {"quote doubled", "Nombre", "", true, "D'Angelo", "", true, " LCase(Clientes.Nombre) = 'd''angelo'"},
        {"quote in a pattern", "Nombre", "", false, "o'b", "", true,
         " LCase(Clientes.Nombre) LIKE lcase('%o''b%')"},
        {"typed % keeps its meaning", "Numero", "", false, "0%1", "", true,
         " LCase(Clientes.Numero) LIKE lcase('%0%1%')"},
        {"host prefix", "Nombre", "", false, "a", "c", true, " LCase(c.Nombre) LIKE lcase('%a%')"},
        {"TempField false takes TempName", "Id7", "Razon Social", false, "sa", "c", false,
         " LCase(c.[Razon Social]) LIKE lcase('%sa%')"},
        {"TempField true takes Name", "Id7", "Razon Social", false, "sa", "c", true,
         " LCase(c.Id7) LIKE lcase('%sa%')"},
        {"accented plain name", "Año", "", true, "2024", "", true, " LCase(Clientes.Año) = '2024'"},
        {"name with a bracket", "Nom]bre", "", false, "x", "", true, ""},
        {"injected through the name", "Nombre) = 'x' OR (1", "", false, "x", "", true,
         " LCase(Clientes.[Nombre) = 'x' OR (1]) LIKE lcase('%x%')"},
        {"empty TempName", "Nombre", "", false, "x", "", false, ""},
    };
    for (const auto &c : casos) {
        VornFiltro fila;
        fila.SetTable("Clientes");
        // AddField returns the position of the new field, which is what SelectField takes.
        fila.SelectField(fila.AddField(c.name, c.tempName));
        fila.SetExactMatch(c.exacta);
        fila.SetValue(c.valor);
        EXPECT_EQ(fila.GetSQL(c.prefijo, c.tempField), c.sql) << c.caso;
    }
}

TEST(VornFiltro, TableSetsTheSubjectOnlyWhileItIsStillTheDesignOne) {
    VornFiltro fila;
    fila.SetTable("Clientes");
    EXPECT_EQ(fila.Subject(), "Clientes");
    VornFiltro otra;
    otra.SetSubject("Proveedor");
    // The row already has a subject of its own, so naming the table does not replace it.
    otra.SetTable("Clientes");
    EXPECT_EQ(otra.Subject(), "Proveedor");
    otra.SetTable("");
    EXPECT_EQ(otra.Table(), "");
}

TEST(VornFiltro, FieldsShowTheirAliasAndClearingStartsAgain) {
    VornFiltro fila;
    QString alias;
    // The alias is passed by reference and is empty here, so the field's name is used as the alias
    // and written back to the variable.
    EXPECT_EQ(fila.AddField("Numero", "", alias), 0);
    EXPECT_EQ(alias, "Numero");  // the caller's variable receives the name
    EXPECT_EQ(fila.AddField("Nombre", "", "Razón social"), 1);
    fila.SelectField(1);
    // Field answers with the alias shown to the user, while the condition below uses the real
    // name, 'Nombre'.
    EXPECT_EQ(fila.Field(), "Razón social");
    fila.SetValue("x");
    EXPECT_EQ(fila.GetSQL("t", true), " LCase(t.Nombre) LIKE lcase('%x%')");
    // Clearing drops the fields and the selection but not the typed value: after 'Contacto' is
    // added at position 0 again, the condition still looks for 'x'.
    fila.ClearFields();
    EXPECT_EQ(fila.FieldsCount(), 0);
    EXPECT_EQ(fila.GetSQL("t", true), "");
    EXPECT_EQ(fila.AddField("Contacto", ""), 0);
    fila.SelectField(0);
    EXPECT_EQ(fila.GetSQL("t", true), " LCase(t.Contacto) LIKE lcase('%x%')");
}

TEST(VornFiltro, ClearingTheBoxDisablesThePartsButKeepsTheCondition) {
    VornFiltro fila;
    fila.SelectField(fila.AddField("Nombre", ""));
    fila.SetValue("ana");
    fila.SetStatus(false);
    EXPECT_FALSE(fila.Status());
    // The list type is spelled out because the parts are pointers to different widget classes,
    // from which no common type can be deduced.
    for (QWidget *parte :
         std::initializer_list<QWidget *>{fila.lblSubject, fila.cboFields, fila.cboContiene, fila.txtValue})
        EXPECT_FALSE(parte->isEnabled()) << parte->objectName().toStdString();
    // GetSQL does not look at the box, so whoever joins the conditions has to ask Status before
    // using a row.
    EXPECT_EQ(fila.GetSQL("c", true), " LCase(c.Nombre) LIKE lcase('%ana%')");
    fila.chkTable->click();
    EXPECT_TRUE(fila.txtValue->isEnabled());
}

TEST(VornFiltro, LayoutFollowsTheSubjectAndTheLongestAlias) {
    VornFiltro fila;
    // Qt delays resize events for a hidden widget, so the row has to be shown for the resizes
    // below to run its layout.
    fila.show();
    // 100 pixels are 1500 twips, so the width is raised to the minimum of 5760 (384 pixels), and
    // the height is brought back to 315 twips, or 21 pixels.
    fila.resize(100, 100);
    EXPECT_EQ(fila.WidthTwips(), 5760);  // never narrower
    EXPECT_EQ(fila.height() * 15, 315);
    fila.resize(9510 / 15, 21);
    const int campos = fila.FieldsLeft();
    fila.SetSubject("Un asunto bastante más largo");
    EXPECT_GT(fila.FieldsLeft(), campos);
    // The parts run from left to right with gaps of 120 twips, and the "contiene" list has a fixed
    // width of 2055. The value box takes what is left, up to the row's right edge.
    EXPECT_EQ(fila.ContieneLeft(), fila.FieldsLeft() + fila.FieldsWidth() + 120);
    EXPECT_EQ(fila.ValueLeft(), fila.ContieneLeft() + 2055 + 120);
    EXPECT_EQ(fila.ValueWidth(), fila.WidthTwips() - fila.ValueLeft());
    const int contiene = fila.ContieneLeft();
    fila.AddField("Nombre", "", "Un alias muy largo para la lista de campos");
    EXPECT_GT(fila.FieldsWidth(), 390);
    EXPECT_GT(fila.ContieneLeft(), contiene);
}

TEST(VornFiltro, AlignPointOnlyMovesARowWithoutAutomaticLayout) {
    VornFiltro fila;
    const int punto = fila.AlignPoint();
    // Ignored while the automatic layout is on, since the point then follows the subject's width.
    fila.SetAlignPoint(3000);
    EXPECT_EQ(fila.AlignPoint(), punto);
    fila.SetAutoAlign(false);
    fila.SetAlignPoint(3000);
    EXPECT_EQ(fila.AlignPoint(), 3000);
    // The point is the middle of a gap of 120 twips: for 3000, the fields end at 2940 and the
    // "contiene" list starts at 3060.
    EXPECT_EQ(fila.ContieneLeft(), 3060);
    EXPECT_EQ(fila.FieldsLeft() + fila.FieldsWidth(), 3000 - 60);
}

TEST(VornFiltro, StoredPropertiesReadBackInTheirOrder) {
    controls::PropertyBag bolsa;
    // The third argument is the default, and the value is stored because it differs from it. The
    // eight values below are all non-default, so writing the row again must give the same eight
    // names.
    bolsa.WriteProperty("AlignPoint", 2500, 1620);
    bolsa.WriteProperty("AutoAlign", false, true);
    bolsa.WriteProperty("ExactMatch", true, false);
    bolsa.WriteProperty("Status", false, true);
    bolsa.WriteProperty("Subject", "Cliente", "{Subject}");
    bolsa.WriteProperty("Table", "Clientes", "");
    bolsa.WriteProperty("Value", "ana", "");
    bolsa.WriteProperty("WhereSQL", "Tipo = 'C'", "");
    VornFiltro fila;
    fila.ReadProperties(bolsa);
    EXPECT_EQ(fila.AlignPoint(), 2500);
    EXPECT_FALSE(fila.AutoAlign());
    EXPECT_TRUE(fila.ExactMatch());
    EXPECT_FALSE(fila.Status());
    EXPECT_EQ(fila.Subject(), "Cliente");
    EXPECT_EQ(fila.Table(), "Clientes");
    EXPECT_EQ(fila.Value(), "ana");
    EXPECT_EQ(fila.WhereSQL(), "Tipo = 'C'");
    controls::PropertyBag copia;
    fila.WriteProperties(copia);
    EXPECT_EQ(copia.names(), QStringList({"AlignPoint", "AutoAlign", "ExactMatch", "Status", "Subject",
                                          "Table", "Value", "WhereSQL"}));
    // With the automatic layout stored on, the stored point gives way to the label's width.
    controls::PropertyBag automatica;
    automatica.WriteProperty("AlignPoint", 4000, 1620);
    VornFiltro otra;
    otra.ReadProperties(automatica);
    EXPECT_TRUE(otra.AutoAlign());
    // The fields start after 360 twips, the label's width turned from pixels into twips, and a gap
    // of 120.
    EXPECT_EQ(otra.FieldsLeft(), 360 + otra.lblSubject->width() * 15 + 120);
    EXPECT_NE(otra.AlignPoint(), 4000);
    // A value that cannot be read ends the reading.
    controls::PropertyBag mala;
    mala.WriteProperty("AlignPoint", "no es número", 1620);
    VornFiltro conError;
    // The error does not reach the caller, and the subject keeps its design value because the
    // reading stopped at the first property.
    conError.ReadProperties(mala);
    EXPECT_EQ(conError.Subject(), "{Subject}");
}

TEST(VornFiltro, AlignPointsLeavesOtherControlsAloneAndNeedsARowFirst) {
    VornFiltro a, b;
    a.SetSubject("Cliente");  // automatic layout: its point follows the label
    b.SetAutoAlign(false);
    // Placed 500 twips to the right of the first row, so the two start out of line and the
    // alignment has something to move.
    b.SetAlignPoint(a.AlignPoint() + 500);
    QPushButton otro;
    const QRect geometriaOtro = otro.geometry();
    clsFiltros filtros;
    filtros.AlignPoints({&a, &otro, &b});
    EXPECT_EQ(a.AlignPoint(), b.AlignPoint());
    // Aligning turns the automatic layout off; left on, the row would go back to following its own
    // label.
    EXPECT_FALSE(a.AutoAlign());
    EXPECT_EQ(a.FieldsLeft() + a.FieldsWidth(), a.AlignPoint() - 60);
    EXPECT_EQ(otro.geometry(), geometriaOtro);
    // A list that does not start with a row is a type mismatch, and nothing moves.
    VornFiltro d;
    d.SetAutoAlign(false);
    d.SetAlignPoint(1000);
    try {
        filtros.AlignPoints({&otro, &d});
        ADD_FAILURE() << "no error";
    } catch (const platform::VbError &e) {
        // 13 is the Visual Basic error "Type mismatch". It comes before any row is touched, so the
        // point stays at 1000.
        EXPECT_EQ(e.number(), 13);
    }
    EXPECT_EQ(d.AlignPoint(), 1000);
}

TEST(VornFiltro, AlignPoints2With1620And2100And1900Gives2100) {
    VornFiltro a, b, c;
    const int puntos[] = {1620, 2100, 1900};
    VornFiltro *filas[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        filas[i]->SetAutoAlign(false);
        filas[i]->SetAlignPoint(puntos[i]);
        // Checks that each point was really taken; with the automatic layout on it would have been
        // ignored and the maximum below would mean nothing.
        ASSERT_EQ(filas[i]->AlignPoint(), puntos[i]);
    }
    // The largest point wins, so no row has to move its fields left over its label: 2100 beats
    // 1620 and 1900, and the "contiene" lists start 60 twips later, at 2160.
    clsFiltros().AlignPoints2({&a, &b, &c});
    for (VornFiltro *fila : filas) {
        EXPECT_EQ(fila->AlignPoint(), 2100);
        EXPECT_EQ(fila->ContieneLeft(), 2160);
        EXPECT_FALSE(fila->AutoAlign());
    }
}

}  // namespace
