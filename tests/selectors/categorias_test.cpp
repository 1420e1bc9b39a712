/*
 * Checks how a category and sub-category selector turns typed codes into ids, using rows of the
 * table CategoriasFacturas. A test sets a code, fires the handler for leaving the box, then reads
 * the ids. The category picked decides which sub-category rows can be found, so it is settled
 * first. An id of -1 means that nothing is chosen.
 */
#include "selectors/Categorias.h"
#include "SelectoresFixture.h"
#include "controls/InputBox.h"
#include "session/mMainTramvaleIni.h"

#include <gtest/gtest.h>

namespace {

class CategoriasTest : public selectorestest::SelectoresTest {
protected:
    void SetUp() override {
        SelectoresTest::SetUp();
        mMainTramvale::EscribirIniServidor("UsaCategoriasFacturas", "S");
        // The fourth value is the parent: -1 marks a category, a positive number is the category a
        // sub-category hangs from, so SUP belongs to 1 and MOS to 4. Row 7 repeats the code MAY
        // with a 4 at the end, yet the tests expect MAY to give 1.
        ejecutar({"INSERT INTO CategoriasFacturas VALUES (1, 'MAY', 'Mayorista', -1, 1)",
                  "INSERT INTO CategoriasFacturas VALUES (2, 'ALM', 'Almacenes', 1, 1)",
                  "INSERT INTO CategoriasFacturas VALUES (3, 'SUP', 'Supermercados', 1, 1)",
                  "INSERT INTO CategoriasFacturas VALUES (4, 'MIN', 'Minorista', -1, 1)",
                  "INSERT INTO CategoriasFacturas VALUES (5, 'MOS', 'Mostrador', 4, 1)",
                  // The same code as a category's and as another category's sub-category.
                  "INSERT INTO CategoriasFacturas VALUES (6, 'ALM', 'Almacén propio', 4, 1)",
                  "INSERT INTO CategoriasFacturas VALUES (7, 'MAY', 'Mayorista ajena', -1, 4)"});
    }
    // Setting the code is half of what a user does; AlSalir stands in for leaving the box. The ids
    // are read after both steps.
    static void Categoria(Categorias &c, const QString &codigo) {
        c.SetCodigoCategoria(codigo);
        c.ibxCateg->AlSalir();
    }
    static void SubCategoria(Categorias &c, const QString &codigo) {
        c.SetCodigoSubCategoria(codigo);
        c.ibxSubcateg->AlSalir();
    }
};

TEST_F(CategoriasTest, ShownOnlyWhenTheInstallationUsesCategories) {
    // The letter is matched with its case: a capital S shows the control, a lower-case s hides it.
    const struct {
        const char *valor;
        bool visible;
    } casos[] = {{"S", true}, {"s", false}, {"", false}, {"N", false}};
    for (const auto &caso : casos) {
        mMainTramvale::EscribirIniServidor("UsaCategoriasFacturas", caso.valor);
        // Built after the write, and afresh for each case, so the selector starts from the value
        // under test.
        Categorias categorias;
        EXPECT_EQ(categorias.VisibleEnPantalla(), caso.visible) << caso.valor;
        EXPECT_EQ(categorias.IdCategoria(), -1);
        EXPECT_EQ(categorias.IdSubCategoria(), -1);
    }
}

TEST_F(CategoriasTest, TheCategoryPointsTheSubCategorySearchAtItsOwn) {
    Categorias categorias;
    EXPECT_EQ(categorias.ibxCateg->BrowseSQL(),
              "SELECT Codigo, Descripcion FROM CategoriasFacturas WHERE IdReferencia = -1");
    // With no category chosen the search spans sub-categories of any parent; "> 0" leaves out the
    // categories, whose reference is -1.
    EXPECT_EQ(categorias.ibxSubcateg->BrowseSQL(),
              "SELECT Codigo, Descripcion FROM CategoriasFacturas WHERE IdReferencia > 0");
    EXPECT_EQ(categorias.ibxCateg->SearchField(), "Descripcion");
    EXPECT_EQ(categorias.ibxSubcateg->ReturnField(), "Codigo");
    Categoria(categorias, "MAY");
    EXPECT_EQ(categorias.IdCategoria(), 1);
    // The id just found, 1, replaces the open condition. The comparison is exact, down to the
    // space after the last Descripcion.
    EXPECT_EQ(
        categorias.ibxSubcateg->BrowseSQL(),
        "SELECT Codigo, Descripcion FROM CategoriasFacturas WHERE IdReferencia = 1 ORDER BY Descripcion ");
    SubCategoria(categorias, "SUP");
    EXPECT_EQ(categorias.IdSubCategoria(), 3);
    // Another category discards the sub-category.
    Categoria(categorias, "MIN");
    EXPECT_EQ(categorias.IdCategoria(), 4);
    EXPECT_EQ(categorias.CodigoSubCategoria(), "");
    EXPECT_EQ(categorias.IdSubCategoria(), -1);
    // Setting an id stores the number only.
    categorias.SetIdCategoria(1);
    EXPECT_EQ(categorias.IdCategoria(), 1);
    // The search still filters on 4, from MIN, although IdCategoria now gives 1: code that sets an
    // id cannot count on the sub-category list following it.
    EXPECT_TRUE(categorias.ibxSubcateg->BrowseSQL().contains("IdReferencia = 4"));
}

TEST_F(CategoriasTest, ASubCategoryIsLookedUpInTheChosenCategory) {
    // ALM is stored twice as a sub-category, so the parent decides: under MAY (1) it is row 2,
    // under MIN (4) it is row 6.
    const struct {
        const char *categoria, *subCategoria;
        int idCategoria, idSubCategoria;
    } casos[] = {
        {"MAY", "ALM", 1, 2},  {"MIN", "ALM", 4, 6},
        {"MIN", "SUP", 4, -1},  // a sub-category of another category
        {"ALM", "MOS", -1, 5},  // no such category: any sub-category
        {"", "MAY", -1, -1},    // a category code is no sub-category
        {"XYZ", "", -1, -1},
    };
    for (const auto &caso : casos) {
        Categorias categorias;
        Categoria(categorias, caso.categoria);
        SubCategoria(categorias, caso.subCategoria);
        EXPECT_EQ(categorias.IdCategoria(), caso.idCategoria) << caso.categoria << "/" << caso.subCategoria;
        EXPECT_EQ(categorias.IdSubCategoria(), caso.idSubCategoria)
            << caso.categoria << "/" << caso.subCategoria;
    }
}

TEST_F(CategoriasTest, AnUnknownOrBlankCategorySearchesEverySubCategory) {
    Categorias categorias;
    Categoria(categorias, "MAY");
    SubCategoria(categorias, "ALM");
    Categoria(categorias, "NOHAY");
    // Losing the category also drops the sub-category picked under MAY, which would otherwise
    // outlive its parent.
    EXPECT_EQ(categorias.IdCategoria(), -1);
    EXPECT_EQ(categorias.IdSubCategoria(), -1);
    EXPECT_EQ(categorias.ibxSubcateg->BrowseSQL(),
              "SELECT Codigo, Descripcion FROM CategoriasFacturas WHERE IdReferencia > 0");
    Categoria(categorias, "MAY");
    SubCategoria(categorias, "ALM");
    SubCategoria(categorias, "  ");
    EXPECT_EQ(categorias.IdSubCategoria(), -1);
    Categoria(categorias, "");
    EXPECT_EQ(categorias.IdCategoria(), -1);
    // A code holding an apostrophe is a code like any other.
    Categoria(categorias, "M'AY");
    EXPECT_EQ(categorias.IdCategoria(), -1);
    // Unknown codes show in the ids alone; the user gets no message.
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_F(CategoriasTest, ColourReachesTheBoxesAndTheListsLoad) {
    Categorias categorias;
    categorias.SetBackColor(QColor(1, 2, 3));
    EXPECT_EQ(categorias.ibxCateg->BackColor(), QColor(1, 2, 3));
    EXPECT_EQ(categorias.ibxSubcateg->BackColor(), QColor(1, 2, 3));
    categorias.SetCaption("Categoría");
    EXPECT_EQ(categorias.Caption(), "Categoría");
    categorias.OpenDB();
    categorias.CloseDB();
    EXPECT_FALSE(platform::ErrorState::isSet());
}

}  // namespace
