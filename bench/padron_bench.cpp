// The import of a 100,000-line rate roll of the city of Buenos Aires, on a Jet file and on the
// MySQL test server: one transaction that replaces the roll's rows.
#include "BaseAmbas.h"

#include "demo/DemoPadrones.h"
#include "platform/dialogs/DialogService.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "taxes/clsRetencionIIBB.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>

namespace {

constexpr int Renglones = 100000;

void ImportarPadron(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !baseambas::hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    baseambas::Base base(mySql, "bench_padron", [](platform::db::Connection &) {});
    QTemporaryDir dir;
    QString ruta = dir.filePath(QStringLiteral("padron.txt"));
    demo::escribirPadron(ruta, demo::padronDePrueba(Renglones, true));
    platform::ScriptedDialogService dialogos;
    for (auto _ : state) {
        dialogos.answer(platform::MsgAnswer::Yes);
        if (!clsRetencionIIBB().ImportarPadronAltoRiesgo_CABA(ruta)) state.SkipWithError("no se importó");
    }
    state.SetItemsProcessed(state.iterations() * Renglones);
}
BENCHMARK(ImportarPadron)->Arg(0)->Arg(1)->ArgName("mysql")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
