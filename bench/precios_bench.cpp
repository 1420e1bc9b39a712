// The re-propagation of main-list prices to two linked lists over 10,000 product combinations, in
// one transaction: on a Jet file, and on the MySQL test server when TRAMVALE_TEST_DSN names it.
// Half the combinations already hold prices in the linked lists (rewritten), half get new rows.
#include "BaseAmbas.h"
#include "common/basVornCommonDecimales.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "products/clsListasPrecios.h"

#include <benchmark/benchmark.h>

namespace {

// Sizes the products, their combinations and the linked-list prices loaded beforehand, which keeps
// the three bulk inserts in proportion. It has to stay even, or the last odd product would be
// priced in list 2 only.
constexpr int Productos = 10000;

void cargar(platform::db::Connection &c) {
    c.beginTrans();
    for (const char *sql : {
             "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (1, '0', '[ Lista de "
             "Precios "
             "Principal ]', 1)",
             "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (2, '1', 'Mayorista', 1)",
             "INSERT INTO Listas_Precios (IdLista, Numero, Nombre, Empresa) VALUES (3, '2', 'Tarjeta', 1)",
             "INSERT INTO ActualizarPreciosVenta (IdLista, IdLista2, MoP, MontoPorc) VALUES (1, 2, 'M', 10)",
             "INSERT INTO ActualizarPreciosVenta (IdLista, IdLista2, MoP, MontoPorc) VALUES (1, 3, 'P', "
             "12.5)",
         })
        c.execute(QString::fromLatin1(sql));
    // arg replaces every %1 at once, so the first row is (1, 1, 'P1', 'Producto 1').
    baseambas::insertarEnLotes(
        c, "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre) VALUES ", Productos,
        [](int i) { return QStringLiteral("(%1, 1, 'P%1', 'Producto %1')").arg(i + 1); });
    baseambas::insertarEnLotes(
        c,
        "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, Descripcion, "
        "PrecioSugerido, CostoCalculadoMoneda) VALUES ",
        Productos, [](int i) {
            // Prices run from 100.25 to 999.25 and then repeat; the .25 is literal text after the
            // marker %2.
            return QStringLiteral("(%1, 0, 'Producto %1', %2.25, 1)").arg(i + 1).arg(100 + i % 900);
        });
    // Two rows for each odd product, one per linked list: i = 0 and 1 give product 1 in lists 2
    // and 3, i = 2 and 3 give product 3. Even products stay without a price there.
    baseambas::insertarEnLotes(
        c,
        "INSERT INTO Precios_Venta (IdLista, IdProducto, IdCombinacion, Precio, Moneda, "
        "AutoManual, Ganancia) VALUES ",
        Productos,
        [](int i) { return QStringLiteral("(%1, %2, 0, 1, 1, 'M', 0)").arg(2 + i % 2).arg(i / 2 * 2 + 1); });
    c.commitTrans();
}

void BM_RepropagarListasEnlazadas(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !baseambas::hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    // Loaded before the loop, so the load is not timed. It is not reset between iterations: the
    // second starts from the prices the first left.
    baseambas::Base base(mySql, "bench_precios", cargar);
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    platform::ScriptedDialogService dialogos;
    clsListasPrecios listas;
    for (auto _ : state) {
        clsListasPrecios::AbrirProductosDeLaEmpresa();
        if (!listas.ActualizarCostosYListasEnlazadas(0, -1)) state.SkipWithError("la re-propagación falló");
    }
    // Counts combinations, not price rows, though each combination has two linked lists to feed.
    state.SetItemsProcessed(state.iterations() * Productos);
}
// Argument 0 is the Jet file and 1 the MySQL server. The fixed count keeps the library from
// repeating the run to find one.
BENCHMARK(BM_RepropagarListasEnlazadas)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
