/*
 * Checks the shopping cart through its public calls: adding, reading by key or position, and
 * removing. The tests run as one sequence on a local cart, so later positions depend on the
 * earlier additions and removals. leer() gathers the out arguments of Item() in a struct whose
 * starting values show whether anything was written.
 */
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "products/clsCarritoCompras.h"

#include <gtest/gtest.h>

using platform::Currency;

namespace {

struct Entrada {
    // These starting values match no entry the tests add, so finding them after a read proves that
    // Item() left its arguments alone.
    std::int32_t producto = -1, combinacion = -1;
    QString codigo = "?", codigoComb = "?", descripcion = "?";
    Currency precio = Currency(-1);
};

Entrada leer(const clsCarritoCompras &carrito, const QVariant &clave, bool &hallada) {
    Entrada e;
    hallada = carrito.Item(clave, e.producto, e.combinacion, e.codigo, e.codigoComb, e.descripcion, e.precio);
    return e;
}

TEST(CarritoCompras, EntriesAreKeptOncePerCombinationInTheOrderAdded) {
    clsCarritoCompras carrito;
    EXPECT_EQ(carrito.Count(), 0);
    // Starts as true so that the false below must come from Item().
    bool hallada = true;
    leer(carrito, 1, hallada);
    EXPECT_FALSE(hallada);

    QString codigoComb;
    carrito.Add(15, 2, "A1", codigoComb, "Taladro", platform::CCur(QString("10,5")));
    EXPECT_EQ(codigoComb, "A1-2");
    // The same combination again keeps its first entry, but the caller's code is still filled in.
    QString otraComb;
    carrito.Add(15, 2, "A1", otraComb, "Otro", Currency(99));
    EXPECT_EQ(otraComb, "A1-2");
    EXPECT_EQ(carrito.Count(), 1);
    // An empty product code leaves an empty combination code empty.
    QString sinCodigo;
    carrito.Add(7, 0, "", sinCodigo, "Mecha", Currency(3));
    EXPECT_EQ(sinCodigo, "");
    QString propio = "X-9";
    carrito.Add(8, 1, "B2", propio, "Broca", Currency(4));
    EXPECT_EQ(propio, "X-9");
    EXPECT_EQ(carrito.Count(), 3);

    // A string key is "product:combination", while an integer key is a position counted from 1.
    Entrada e = leer(carrito, QStringLiteral("15:2"), hallada);
    ASSERT_TRUE(hallada);
    EXPECT_EQ(e.producto, 15);
    EXPECT_EQ(e.combinacion, 2);
    EXPECT_EQ(e.codigo, "A1");
    EXPECT_EQ(e.codigoComb, "A1-2");
    EXPECT_EQ(e.descripcion, "Taladro");
    EXPECT_EQ(e.precio, platform::CCur(QString("10,5")));
    EXPECT_EQ(leer(carrito, 1, hallada).producto, 15);
    EXPECT_EQ(leer(carrito, 3, hallada).codigoComb, "X-9");

    // Positions close up after a removal: with 15:2 gone, 7:0 moves from position 2 to 1.
    carrito.Remove(1);
    EXPECT_EQ(carrito.Count(), 2);
    EXPECT_EQ(leer(carrito, 1, hallada).producto, 7);
    carrito.Remove(QStringLiteral("8:1"));
    EXPECT_EQ(carrito.Count(), 1);
    // Nothing there: the out arguments stay as they were.
    e = leer(carrito, QStringLiteral("15:2"), hallada);
    EXPECT_FALSE(hallada);
    EXPECT_EQ(e.codigo, "?");
    EXPECT_FALSE(leer(carrito, 2, hallada).producto != -1);
}

TEST(CarritoCompras, RemovingWhatIsNotThereFailsAndChangesNothing) {
    clsCarritoCompras carrito;
    QString comb;
    carrito.Add(1, 0, "A", comb, "", Currency(1));
    // The three keys are an absent combination, the position below the first, and the one past the
    // only entry.
    for (const QVariant &clave : {QVariant(QStringLiteral("1:1")), QVariant(0), QVariant(2)}) {
        try {
            carrito.Remove(clave);
            // Reached only when Remove() did not throw, which also counts as a failure.
            ADD_FAILURE() << clave.toString().toStdString();
        } catch (const platform::VbError &e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
    EXPECT_EQ(carrito.Count(), 1);
}

}  // namespace
