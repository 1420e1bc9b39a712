// The voucher writer saving 1,000 single-line cash invoices of one series, each in its own
// transaction with its number, header row and cash movement, over a series that already holds
// 100,000 vouchers (20,000 on the MySQL test server, where the rows go over the wire). On a Jet
// file, and on the server when TRAMVALE_TEST_DSN names it.
#include "BaseAmbas.h"
#include "common/basVornCommonDecimales.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "vouchers/clsComprobantes.h"

#include <benchmark/benchmark.h>

namespace {

using platform::Currency;

constexpr int Comprobantes = 1000;

void cargar(platform::db::Connection &c, int existentes) {
    c.beginTrans();
    c.execute("INSERT INTO Opciones (Empresa, Sucursal) VALUES (1, 1)");
    c.execute(
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (5, 1, '1042', 'C', "
        "'LOPEZ')");
    baseambas::insertarEnLotes(
        c,
        "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, "
        "IdCliente, MontoComprobante) VALUES ",
        existentes, [](int i) {
            // Four series side by side; the benchmark writes the first.
            return QStringLiteral("(%1, 1, 1, 1, '%2', 3, %3, 5, 100)")
                .arg(i + 2)
                .arg(QLatin1Char("ABCM"[i % 4]))
                .arg(i / 4 + 1);
        });
    c.commitTrans();
}

void BM_Grabar1000ComprobantesDeUnRenglon(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !baseambas::hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    baseambas::Base base(mySql, "bench_comprobantes",
                         [mySql](platform::db::Connection &c) { cargar(c, mySql ? 20000 : 100000); });
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    mMainTramvale::Sesion().ArmarFiltroEmpresaSucursal();
    platform::ScriptedDialogService dialogos;
    clsComprobantes c;
    int guardados = 0;
    for (auto _ : state) {
        for (int i = 0; i < Comprobantes; ++i) {
            c.Clear();
            c.Tipo = 1;
            c.setLetra(QStringLiteral("A"));
            c.Boca = 3;
            c.IdCliente = 5;
            auto *linea = c.items(c.AddItem(1, 0));
            linea->PRECIO = Currency(100 + i);
            linea->IVAVentas = Currency(21);
            ArgumentosGrabacion a;
            if (c.SaveComprobante(base.conexion(), a) > 0) ++guardados;
        }
    }
    if (guardados != Comprobantes * int(state.iterations()))
        state.SkipWithError("un comprobante no se grabó");
    state.SetItemsProcessed(state.iterations() * Comprobantes);
}
BENCHMARK(BM_Grabar1000ComprobantesDeUnRenglon)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
