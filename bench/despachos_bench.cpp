// The dispatch allocation of one save: 1,000 lines of a product that entered in 200 dispatches,
// among 100,000 detail rows and 300,000 exits of other products; and the exits of one output
// voucher of 20 grid rows. On a Jet file, and on the MySQL test server when TRAMVALE_TEST_DSN
// names it (a smaller database there: the rows go over the wire).
#include "BaseAmbas.h"
#include "data/clsObjetoDB.h"
#include "dispatches/clsDespachos.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "session/EstadoSesion.h"

#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace {

using baseambas::hayServidor;
using baseambas::insertarEnLotes;
using platform::Currency;

// Each dispatch holds ten units of product 7, so 200 × 10 = 2,000 units enter. Changing one of
// these four constants without the others breaks the balance with 1,000 × 2 units asked for, and a
// line may be left without a dispatch.
constexpr int Despachos = 200;
constexpr int UnidadesPorDespacho = 10;
constexpr int Lineas = 1000;
constexpr int CantidadPorLinea = 2;  // the 1,000 lines take the 2,000 units, the last from the newest

struct Volumen {
    int detallesAjenos;
    int salidasAjenas;
};

// Loads the tables with explicit ids, so rows refer to each other by arithmetic on the row index
// instead of by reading keys back. Product 7 gets no exits here, which leaves its whole entry free
// to allocate.
void cargar(platform::db::Connection &c, const Volumen &v) {
    // One transaction covers the whole load, so the batches are not committed one by one.
    c.beginTrans();
    c.execute("INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G')");
    c.execute(
        "INSERT INTO Productos (IdProducto, Empresa, Numero, ManejaDespachos) VALUES (7, 1, 'HER001', 'S')");
    c.execute(
        "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES (7, 0, "
        "'1')");
    // The product's dispatches, oldest first by date, and as many others of other products.
    insertarEnLotes(
        c, "INSERT INTO DespachosEncabezado (IdDespacho, Numero, Fecha, Origen, Empresa, Sucursal) VALUES ",
        2 * Despachos, [](int i) {
            // Days run 1 to 28, valid in each month, and the month moves on every 28 rows: i = 0
            // gives 01/01, i = 28 gives 01/02, i = 199 gives 04/08. The months wrap at i = 336,
            // past the 200 headers of product 7, whose dates therefore rise with their ids.
            return QStringLiteral("(%1, 'D%1', DateValue('%2/%3/2025'), 1, 1, 1)")
                .arg(i + 1)
                .arg(1 + i % 28, 2, 10, QChar('0'))
                .arg(1 + (i / 28) % 12, 2, 10, QChar('0'));
        });
    insertarEnLotes(c,
                    "INSERT INTO DespachosDetalle (IdDespachoDetalle, IdDespachoEncabezado, IdProducto, "
                    "IdCombinacion, Cantidad, OrigenProducto) VALUES ",
                    Despachos, [](int i) {
                        // Detail i + 1 belongs to header i + 1, so only the first 200 of the 400
                        // headers carry product 7.
                        return QStringLiteral("(%1, %1, 7, 0, %2, 1)").arg(i + 1).arg(UnidadesPorDespacho);
                    });
    insertarEnLotes(c,
                    "INSERT INTO DespachosDetalle (IdDespachoDetalle, IdDespachoEncabezado, IdProducto, "
                    "IdCombinacion, Cantidad, OrigenProducto) VALUES ",
                    v.detallesAjenos, [](int i) {
                        // Ids go on after the 200 rows above. Products start at 1000, so none is
                        // product 7, though their rows share its headers.
                        return QStringLiteral("(%1, %2, %3, 0, 50, 1)")
                            .arg(Despachos + i + 1)
                            .arg(1 + i % (2 * Despachos))
                            .arg(1000 + i);
                    });
    insertarEnLotes(c,
                    "INSERT INTO DespachosSalidas (IdDespachoSalida, IdDespachos, IdProducto, IdCombinacion, "
                    "IdFacturaSalida, Cantidad, OnEdit) VALUES ",
                    v.salidasAjenas, [&v](int i) {
                        // Both sizes have three exits per foreign detail row. The detail counts
                        // are multiples of 400, so an exit names the same header as its product's
                        // detail row. With five exits per voucher the highest IdFacturaSalida is
                        // 60,000. The max keeps the modulus from being zero.
                        return QStringLiteral("(%1, %2, %3, 0, %4, 1, 'S')")
                            .arg(i + 1)
                            .arg(1 + i % (2 * Despachos))
                            .arg(1000 + i % std::max(1, v.detallesAjenos))
                            .arg(1 + i / 5);
                    });
    c.execute("INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 1, 'China')");
    c.execute("INSERT INTO Opciones (Empresa, Sucursal) VALUES (1, 1)");
    c.commitTrans();
}

void BM_Asignar1000LineasSobre200Despachos(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        // SkipWithError only marks the run, so the return is what stops it from opening the server
        // database.
        return;
    }
    baseambas::Base base(mySql, "bench_despachos", [mySql](platform::db::Connection &c) {
        cargar(c, mySql ? Volumen{20000, 60000} : Volumen{100000, 300000});
    });
    platform::ScriptedDialogService dialogos;
    for (auto _ : state) {
        // A pass asks for all 2,000 units, so it must not inherit the allocations of the one
        // before.
        clsDespachos despachos;
        despachos.VaciarCrearGrillaDespachosTemporal();
        for (int i = 0; i < Lineas; ++i)
            if (!despachos.CargarProductoAGrillaPEPS(1, 7, 0, Currency(CantidadPorLinea), "Martillo",
                                                     Currency(100), Currency(0)))
                state.SkipWithError("una línea quedó sin despacho");
    }
    // Counts lines, not passes, so the reported rate is lines per second.
    state.SetItemsProcessed(state.iterations() * Lineas);
}
BENCHMARK(BM_Asignar1000LineasSobre200Despachos)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SalidasDeUnComprobanteDe20Renglones(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    baseambas::Base base(mySql, "bench_despachos", [mySql](platform::db::Connection &c) {
        cargar(c, mySql ? Volumen{20000, 60000} : Volumen{100000, 300000});
    });
    platform::ScriptedDialogService dialogos;
    clsDespachos despachos;
    despachos.VaciarCrearGrillaDespachosTemporal();
    // Three does not divide ten: after three calls 9 units are taken, and the fourth needs units
    // of two dispatches. The rows are read by numbers starting at 1.
    for (int i = 1; i <= 20; ++i) {
        despachos.CargarProductoAGrillaPEPS(1, 7, 0, Currency(3), "Martillo", Currency(100), Currency(0));
        despachos.LeerRenglonGrilla(i, 500000);
    }
    // Later than all the dispatch dates, which lie in 2025.
    const QDateTime fecha(QDate(2026, 11, 20), QTime(0, 0));
    for (auto _ : state) {
        // The rollback gives each pass the same stored exits to start from; both calls are inside
        // the timed loop. A failed pass does not leave the loop early, so it is rolled back too.
        ObjetoDB().BeginTrans();
        if (!despachos.CrearDespachoSalida(fecha, 500000, false)) state.SkipWithError("salida no registrada");
        ObjetoDB().RollbackTrans();
    }
}
BENCHMARK(BM_SalidasDeUnComprobanteDe20Renglones)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
