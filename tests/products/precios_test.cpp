/*
 * Runs changes of sale prices against a real database, once on SQLite and once on MySQL, and reads
 * the rows back. Tests seed rows with precio(), call the price object, then compare prices,
 * stamps, log rows and product columns. The expected values follow the links between lists: list 2
 * is list 1 plus 10, list 3 is list 1 plus 10 %, and list 5 follows list 4. AsignarPrecio sets one
 * list and carries on to its linked lists, ActualizarPrecios does the linked lists alone, and
 * ActualizarPreciosDeVenta starts from a cost.
 */
#include "products/PreciosFixture.h"

#include "products/clsPreciosVenta.h"

using namespace preciostest;
using platform::Currency;

namespace {

class PreciosVenta : public Precios {
protected:
    // The stamp of a seeded row: date, blank and user number. A row still equal to it was not
    // stamped by the call; a stamped one ends in the session's user, 3.
    const QString viejo = QStringLiteral("01/01/2020 7");
    clsPreciosVenta precios;
};

TEST_P(PreciosVenta, APriceInTheMainListIsLoggedSuggestedAndCarriedToTheLinkedLists) {
    precio(1, 1, 0, "90");
    precio(2, 1, 0, "100");
    // Of "Manual" just the letter M reaches the AutoManual column, as checked further down.
    EXPECT_TRUE(precios.AsignarPrecio(1, 1, 0, cur("100"), -1, -1, "Manual", Currency(0), Currency(0), -1));
    EXPECT_EQ(guardado(1), cur("100"));
    EXPECT_EQ(guardado(2), cur("110"));  // + 10
    EXPECT_EQ(guardado(3), cur("110"));  // + 10 %
    EXPECT_EQ(columna("PrecioSugerido"), cur("100"));
    EXPECT_EQ(columna("PrecioUltimaVenta"), cur("100"));
    // One log row, of the list itself: the linked lists are not logged.
    EXPECT_EQ(registrosLog(), 1);
    EXPECT_EQ(registrosLog("IdLista = 1 AND PrecioAnterior = 90 AND PrecioActual = 100 AND UserMod = 3 AND "
                           "Empresa = 1"),
              1);
    EXPECT_EQ(consultar("SELECT AutoManual FROM Precios_Venta WHERE IdLista = 1").toString(), "M");
    EXPECT_NE(sello(1), viejo);
    EXPECT_NE(sello(2), viejo);
    // List 3 had no row before, so its stamp is checked by the user. Differing from viejo would
    // hold even for a new row without a stamp, which reads "null ".
    EXPECT_TRUE(sello(3).endsWith(" 3"));
    // A list that follows the ones that follow is not reached.
    EXPECT_FALSE(guardado(5).has_value());
    EXPECT_TRUE(dialogos.shown().empty());
}

// The seeded prices are already what the call computes, 100, 100 + 10 and 100 x 1.1, so nothing
// counts as a change.
TEST_P(PreciosVenta, UnchangedRowsKeepTheirStamps) {
    precio(1, 1, 0, "100");
    precio(2, 1, 0, "110");
    precio(3, 1, 0, "110");
    const QVariant listaAntes = consultar("SELECT FechaMOD FROM Listas_Precios WHERE IdLista = 1");
    EXPECT_TRUE(precios.AsignarPrecio(1, 1, 0, cur("100"), -1, -1, "M", Currency(0), Currency(0), -1));
    for (int lista : {1, 2, 3}) EXPECT_EQ(sello(lista), viejo) << lista;
    EXPECT_EQ(registrosLog(), 0);
    // The list itself is marked as changed all the same.
    EXPECT_NE(consultar("SELECT FechaMOD FROM Listas_Precios WHERE IdLista = 1"), listaAntes);
    EXPECT_EQ(consultar("SELECT UserMOD FROM Listas_Precios WHERE IdLista = 1").toInt(), 3);
    // A new row at 0 is no change: no log row and no stamp.
    EXPECT_TRUE(precios.AsignarPrecio(4, 2, 0, Currency(0), -1, 2, "M", Currency(0), Currency(0), -1));
    EXPECT_EQ(guardado(4, 2), Currency(0));
    EXPECT_EQ(sello(4, 2), "null ");
    EXPECT_EQ(registrosLog(), 0);
}

TEST_P(PreciosVenta, PricesAreRoundedHalvesToEvenAtEveryStep) {
    struct Caso {
        const char *pedido;
        int decimales;
        const char *lista;
        const char *mas10;
        const char *mas10PorCiento;
    };
    // Linked prices start from the rounded list price: 10.125 becomes 10.12, and 10.12 x 1.1 =
    // 11.132 gives 11.13, where 10.125 x 1.1 = 11.1375 would give 11.14. In the last case 10.5
    // goes to the even 10 and then to 11; from 10.5 it would be 11.55 and so 12.
    const Caso casos[] = {{"10,125", 2, "10,12", "20,12", "11,13"},
                          {"10,135", 2, "10,14", "20,14", "11,15"},
                          {"10,135", -1, "10,1", "20,1", "11,1"},
                          {"10,5", 0, "10", "20", "11"}};
    // Decimals of -1 stand for the configured number. The third case expects one decimal, and the
    // second argument is the only 1 here, so that is the setting it reads.
    basVornCommon::EstablecerDecimales(2, 1, 2, 2);
    for (const Caso &c : casos) {
        EXPECT_TRUE(precios.AsignarPrecio(1, 1, 0, cur(c.pedido), 1, std::int16_t(c.decimales), "M",
                                          Currency(0), Currency(0), 1));
        EXPECT_EQ(guardado(1), cur(c.lista)) << c.pedido << c.decimales;
        EXPECT_EQ(guardado(2), cur(c.mas10)) << c.pedido << c.decimales;
        EXPECT_EQ(guardado(3), cur(c.mas10PorCiento)) << c.pedido << c.decimales;
    }
}

TEST_P(PreciosVenta, CurrencyOfTheStoredPriceAndLatestSalePriceInTheBaseCurrency) {
    ejecutar(
        "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (2, DateValue('01/11/2026'), "
        "950)");
    precio(4, 1, 0, "10", "0", 2);
    EXPECT_TRUE(precios.AsignarPrecio(4, 1, 0, cur("12"), -1, -1, "M", Currency(0), Currency(0), -1));
    EXPECT_EQ(consultar("SELECT Moneda FROM Precios_Venta WHERE IdLista = 4").toInt(), 2);
    // 12 raised by a fifth. List 5 had no row, and the new one takes currency 2 from the list it
    // follows.
    EXPECT_EQ(guardado(5), cur("14,4"));
    EXPECT_EQ(consultar("SELECT Moneda FROM Precios_Venta WHERE IdLista = 5").toInt(), 2);
    // The product holds its latest sale price in the base currency: 12 x 950 = 11400.
    EXPECT_EQ(columna("PrecioUltimaVenta"), cur("11400"));
    // Not the main list: the suggested price stays.
    EXPECT_EQ(columna("PrecioSugerido"), cur("100"));
    // A new row without a currency of its own is in currency 1, quoted 1.
    EXPECT_TRUE(precios.AsignarPrecio(4, 2, 0, cur("12"), -1, -1, "M", Currency(0), Currency(0), -1));
    EXPECT_EQ(consultar("SELECT Moneda FROM Precios_Venta WHERE IdLista = 4 AND IdProducto = 2").toInt(), 1);
    EXPECT_EQ(columna("PrecioUltimaVenta", 2), cur("12"));
}

TEST_P(PreciosVenta, AListWithAMarginFollowsTheCostAndNotTheLinkedLists) {
    precio(4, 1, 0, "90", "30");
    // With a margin the asked price of 55 is ignored: cost 100 plus 30 % gives 130. List 5, which
    // follows list 4 when there is no margin, gets no row.
    EXPECT_TRUE(precios.AsignarPrecio(4, 1, 0, cur("55"), -1, -1, "A", cur("30"), cur("100"), -1));
    EXPECT_EQ(guardado(4), cur("130"));
    EXPECT_EQ(consultar("SELECT Ganancia FROM Precios_Venta WHERE IdLista = 4").toDouble(), 30.0);
    EXPECT_FALSE(guardado(5).has_value());
    EXPECT_EQ(registrosLog(), 1);
    EXPECT_EQ(registrosLog("PrecioAnterior = 90 AND PrecioActual = 130"), 1);
    EXPECT_EQ(columna("PrecioUltimaVenta"), cur("130"));
}

TEST_P(PreciosVenta, LinkedListsFollowWithoutLogRowsAndKeepTheirMargin) {
    // 50 + 10 is the 60 already stored, so list 2 keeps its stamp and its margin of 15.
    precio(2, 1, 0, "60", "15");
    EXPECT_TRUE(precios.ActualizarPrecios(1, 1, 0, cur("50"), 1, -1, "Auto"));
    EXPECT_EQ(guardado(2), cur("60"));
    EXPECT_EQ(sello(2), viejo);
    EXPECT_EQ(consultar("SELECT Ganancia FROM Precios_Venta WHERE IdLista = 2").toDouble(), 15.0);
    EXPECT_EQ(consultar("SELECT AutoManual FROM Precios_Venta WHERE IdLista = 2").toString(), "A");
    EXPECT_EQ(guardado(3), cur("55"));
    EXPECT_EQ(registrosLog(), 0);
    // A rule of no known kind leaves its target alone; a Null kind counts as a percentage.
    ejecutar("UPDATE ActualizarPreciosVenta SET MoP = 'X' WHERE IdLista2 = 2");
    ejecutar("UPDATE ActualizarPreciosVenta SET MoP = NULL WHERE IdLista2 = 3");
    EXPECT_TRUE(precios.ActualizarPrecios(1, 1, 0, cur("80"), 1, -1, "M"));
    EXPECT_EQ(guardado(2), cur("60"));
    EXPECT_EQ(guardado(3), cur("88"));
}

TEST_P(PreciosVenta, RepricingGivesEachListWithAMarginItsPriceFromTheCostInOneStep) {
    precio(1, 1, 0, "100");
    precio(2, 1, 0, "110");
    precio(4, 1, 0, "90", "25");
    precio(5, 1, 0, "50", "-10");
    paneles[2] = QStringLiteral("Listo para facturar");
    // Cost 80 with a margin of 25 % gives 100 for list 4, and with -10 % gives 72 for list 5.
    // Lists 1 and 2 were seeded without a margin and stay out of it.
    EXPECT_TRUE(precios.ActualizarPreciosDeVenta(1, 0, cur("80"), "Taladro", 1, true));
    EXPECT_EQ(columna("CostoCalculado"), cur("80"));
    EXPECT_EQ(guardado(4), cur("100"));
    // A negative margin gives a price under the cost, not 0.
    EXPECT_EQ(guardado(5), cur("72"));
    // One log row per list re-priced.
    EXPECT_EQ(registrosLog(), 2);
    EXPECT_EQ(registrosLog("IdLista = 4 AND PrecioAnterior = 90 AND PrecioActual = 100"), 1);
    EXPECT_EQ(registrosLog("IdLista = 5 AND PrecioAnterior = 50 AND PrecioActual = 72"), 1);
    // The main list and the lists without a margin are not touched.
    EXPECT_EQ(sello(1), viejo);
    EXPECT_EQ(sello(2), viejo);
    EXPECT_EQ(columna("PrecioSugerido"), cur("100"));
    // List 5 wrote last, so its 72 stands and not the 100 of list 4.
    EXPECT_EQ(columna("PrecioUltimaVenta"), cur("72"));
    // The status bar showed the progress and has its text back.
    EXPECT_EQ(paneles.value(2), "Listo para facturar");
    EXPECT_TRUE(escritos.contains("Actualizando Producto Taladro -> Lista de Precios Costo"));
    EXPECT_FALSE(escritos.contains(
        "Actualizando Producto Taladro -> Lista de Precios [ Lista de Precios Principal ]"));
    EXPECT_TRUE(dialogos.shown().empty());
    // Again with the same cost: nothing changes and nothing is logged.
    EXPECT_TRUE(precios.ActualizarPreciosDeVenta(1, 0, cur("80"), "Taladro", 1, false));
    EXPECT_EQ(registrosLog(), 2);
}

// A trigger refuses every insert into LogPrecios, so a price change fails at its log row. Both
// calls must return false and add exactly one dialog each.
TEST_P(PreciosVenta, AFailingStepIsReportedAndTheResultSaysSo) {
    if (GetParam() == Base::MySql)
        ejecutar(
            "CREATE TRIGGER no_log BEFORE INSERT ON LogPrecios FOR EACH ROW SIGNAL SQLSTATE '45000' SET "
            "MESSAGE_TEXT = 'bloqueado'");
    else
        ejecutar(
            "CREATE TRIGGER no_log BEFORE INSERT ON LogPrecios BEGIN SELECT RAISE(ABORT, 'bloqueado'); END");
    // The stored 90 differs from 80 x 1.25 = 100. An equal price would write no log row, and the
    // trigger would not fire.
    precio(4, 1, 0, "90", "25");
    paneles[2] = QStringLiteral("antes");
    EXPECT_FALSE(precios.AsignarPrecio(1, 1, 0, cur("100"), -1, -1, "M", Currency(0), Currency(0), -1));
    EXPECT_EQ(dialogos.shown().size(), 1u);
    EXPECT_FALSE(precios.ActualizarPreciosDeVenta(1, 0, cur("80"), "Taladro", 1, false));
    // The status bar gets its text back on the failing path too.
    EXPECT_EQ(paneles.value(2), "antes");
    EXPECT_EQ(dialogos.shown().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Bases, PreciosVenta, ::testing::Values(Base::Jet, Base::MySql), nombreBase);

}  // namespace
