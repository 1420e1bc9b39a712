/*
 * Exercises the price list catalogue and the recalculation that carries prices from one list to
 * the lists linked to it by a rule. A recalculation walks a product set that must be opened first
 * with abrirProductos, and takes a product (0 for the whole set) and a source list (-1 for the
 * suggested prices). Each target price is stored through one transaction, so the tests check
 * written rows, commit count, status panel and dialogs both on success and on failure. The set is
 * opened by a static call, so it does not depend on the catalogo object.
 */
#include "products/PreciosFixture.h"

#include "products/clsListasPrecios.h"

#include <algorithm>

using namespace preciostest;
using platform::Currency;

namespace {

class Listas : public Precios {
protected:
    // Sorted so that the comparisons do not depend on the order in which GetAll returns the lists.
    std::vector<int> ids(const std::vector<clsListaPrecios> &listas) {
        std::vector<int> resultado;
        for (const clsListaPrecios &l : listas) resultado.push_back(l.Id());
        std::sort(resultado.begin(), resultado.end());
        return resultado;
    }
    // The product set over the company's combinations, by product and combination.
    void abrirProductos() { clsListasPrecios::AbrirProductosDeLaEmpresa(); }
    // The trigger fires on INSERT alone, which is enough because the test that uses it starts with
    // Precios_Venta empty: a first price for a product has to be inserted.
    void fallarInsercionDe(int producto) {
        if (GetParam() == Base::MySql)
            ejecutar(QStringLiteral(
                         "CREATE TRIGGER no_precio BEFORE INSERT ON Precios_Venta FOR EACH ROW BEGIN IF "
                         "NEW.IdProducto = %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                         "'bloqueado'; END IF; END")
                         .arg(producto));
        else
            ejecutar(QStringLiteral(
                         "CREATE TRIGGER no_precio BEFORE INSERT ON Precios_Venta WHEN NEW.IdProducto = "
                         "%1 BEGIN SELECT RAISE(ABORT, 'bloqueado'); END")
                         .arg(producto));
    }
    clsListasPrecios catalogo;
};

TEST_P(Listas, CatalogueKeepsToTheCurrentCompany) {
    // The main list, 1, is left out even with true; GetListaPrincipal is the way to reach it.
    EXPECT_EQ(ids(catalogo.GetAll(true)), (std::vector<int>{2, 3, 4, 5}));
    // Without the lists that follow another one.
    EXPECT_EQ(ids(catalogo.GetAll(false)), (std::vector<int>{4}));
    ASSERT_TRUE(catalogo.GetLista(3).has_value());
    EXPECT_EQ(catalogo.GetLista(3)->Nombre(), "Tarjeta");
    EXPECT_EQ(catalogo.GetLista(3)->Numero(), "2");
    EXPECT_FALSE(catalogo.GetLista(9).has_value());
    ASSERT_TRUE(catalogo.GetListaPrincipal().has_value());
    EXPECT_EQ(catalogo.GetListaPrincipal()->Id(), 1);
    // The same catalogue object answers for the new company at once, so the session is read on
    // each call. Company 2 has a main list but no others, and company 3 has neither.
    sesion.EmpresaActual = 2;
    EXPECT_EQ(catalogo.GetListaPrincipal()->Id(), 9);
    EXPECT_TRUE(catalogo.GetAll(true).empty());
    sesion.EmpresaActual = 3;
    EXPECT_FALSE(catalogo.GetListaPrincipal().has_value());
}

TEST_P(Listas, AListKnowsTheRulesOfTheListsThatFollowIt) {
    // This is a copy taken out of the optional, and changing its Numero leaves the rule lookup
    // working, since that goes by list id. Numero is text, so "3b" is accepted.
    clsListaPrecios lista = *catalogo.GetLista(4);
    lista.Numero("3b");
    EXPECT_EQ(lista.Numero(), "3b");
    EXPECT_EQ(lista.Nombre(), "Costo");
    const auto reglas = lista.ListasEnlazadas();
    ASSERT_EQ(reglas.size(), 1u);
    EXPECT_EQ(reglas[0].IdLista(), 4);
    EXPECT_EQ(reglas[0].IdLista2(), 5);
    EXPECT_EQ(reglas[0].MoP(), "P");
    EXPECT_EQ(reglas[0].Valor(), Currency(20));
    EXPECT_TRUE(catalogo.GetLista(5)->ListasEnlazadas().empty());
    clsActualizarLista vacia;
    EXPECT_EQ(vacia.IdLista2(), 0);
    EXPECT_TRUE(vacia.MoP().isEmpty());
}

TEST_P(Listas, RepropagationCarriesEverySuggestedPriceToTheLinkedListsInOneTransaction) {
    abrirProductos();
    long commits = 0;
    // The hook counts the commits flagged externo. A recalculation that committed per product or
    // per list would give more than 1. The lambda refers to a local variable, so it has to be
    // removed before the test ends.
    conexion->setCommitHook([&](bool externo) { commits += externo ? 1 : 0; });
    paneles[2] = QStringLiteral("antes");
    EXPECT_TRUE(catalogo.ActualizarCostosYListasEnlazadas(0, -1));
    conexion->setCommitHook(nullptr);
    EXPECT_EQ(commits, 1);
    // List 2 adds 10 and list 3 adds 10 percent: 200 gives 210 and 220, and 50,5 gives 60,5 and
    // 55,55. The last number is the currency, which must travel with the price.
    const std::tuple<int, int, const char *, const char *, int> casos[] = {
        {1, 0, "110", "110", 1}, {1, 1, "210", "220", 1}, {2, 0, "60,5", "55,55", 2}};
    for (const auto &[producto, combinacion, mas10, mas10PorCiento, moneda] : casos) {
        EXPECT_EQ(guardado(2, producto, combinacion), cur(mas10)) << producto << combinacion;
        EXPECT_EQ(guardado(3, producto, combinacion), cur(mas10PorCiento)) << producto << combinacion;
        EXPECT_EQ(
            consultar(QStringLiteral("SELECT Moneda FROM Precios_Venta WHERE IdLista = 3 AND IdProducto = %1 "
                                     "AND IdCombinacion = %2")
                          .arg(producto)
                          .arg(combinacion))
                .toInt(),
            moneda);
    }
    // Another company's product is not in the set.
    EXPECT_FALSE(guardado(2, 3).has_value());
    EXPECT_EQ(registrosLog(), 0);
    // Progress counts combinations, not products: product 1 takes two of the three steps, one for
    // each of its combinations.
    EXPECT_EQ(escritos.mid(0, 3),
              (QStringList{"Actualizando Producto 1 de 3: Taladro -> Lista de Precios ",
                           "Actualizando Producto 2 de 3: Taladro rojo -> Lista de Precios ",
                           "Actualizando Producto 3 de 3: Amoladora -> Lista de Precios "}));
    EXPECT_EQ(paneles.value(2), "");
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST_P(Listas, RepropagationFromAnotherListAndOfOneProductWithAllItsCombinations) {
    abrirProductos();
    precio(4, 1, 0, "100");
    // Combination 1 has no price in list 4: its linked list gets the rule applied to 0.
    EXPECT_TRUE(catalogo.ActualizarCostosYListasEnlazadas(0, 4));
    EXPECT_EQ(guardado(5, 1, 0), cur("120"));
    EXPECT_EQ(guardado(5, 1, 1), Currency(0));
    // Starting from list 4 writes to its follower, list 5, and leaves list 2 without a row. A
    // missing row is an empty optional, which differs from a stored price of 0.
    EXPECT_FALSE(guardado(2, 1, 0).has_value());
    // One product: each of its combinations, from the list asked.
    ejecutar("UPDATE Precios_Venta SET Precio = 200 WHERE IdLista = 4");
    precio(4, 1, 1, "300");
    EXPECT_TRUE(catalogo.ActualizarCostosYListasEnlazadas(1, 4));
    // The rule is a percentage, not a fixed sum: 20 percent on 200 gives 240, and on 300 gives
    // 360.
    EXPECT_EQ(guardado(5, 1, 0), cur("240"));
    EXPECT_EQ(guardado(5, 1, 1), cur("360"));
    EXPECT_EQ(guardado(5, 2, 0), Currency(0));
    EXPECT_FALSE(guardado(2, 1, 0).has_value());
}

TEST_P(Listas, RepropagationCreatesTheMainListWhenTheCompanyHasNone) {
    // With its main list gone the company must get a new one during the run, and exactly one row
    // with the fixed name is expected.
    ejecutar("DELETE FROM Listas_Precios WHERE IdLista = 1");
    abrirProductos();
    EXPECT_TRUE(catalogo.ActualizarCostosYListasEnlazadas(0, -1));
    EXPECT_EQ(
        consultar("SELECT COUNT(*) FROM Listas_Precios WHERE Empresa = 1 AND Nombre = '[ Lista de Precios "
                  "Principal ]'")
            .toInt(),
        1);
}

TEST_P(Listas, AFailureOrNoProductSetUndoesTheWholeRepropagation) {
    // No product set open: nothing is walked, the box says why.
    EXPECT_FALSE(catalogo.ActualizarCostosYListasEnlazadas(0, -1));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.startsWith("3704 - ")) << dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(dialogos.shown()[0].style, 48);
    EXPECT_TRUE(dialogos.shown()[0].title.isEmpty());
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Precios_Venta").toInt(), 0);
    // A price that cannot be written at the third combination: the first two are undone too.
    dialogos.clear();
    fallarInsercionDe(2);
    abrirProductos();
    EXPECT_FALSE(catalogo.ActualizarCostosYListasEnlazadas(0, -1));
    // Combinations 0 and 1 of product 1 are walked before product 2 fails, so an empty table shows
    // that their prices were rolled back.
    EXPECT_EQ(consultar("SELECT COUNT(*) FROM Precios_Venta").toInt(), 0);
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_TRUE(dialogos.shown()[0].text.contains("bloqueado")) << dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(paneles.value(2), "");
    // A transaction left open would swallow later writes on this connection, so failure must close
    // it as well as clear the panel.
    EXPECT_FALSE(conexion->inTransaction());
}

INSTANTIATE_TEST_SUITE_P(Bases, Listas, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
