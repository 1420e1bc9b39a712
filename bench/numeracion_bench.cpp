// The next number of a voucher series, asked by the voucher writer whenever the number its voucher
// holds is taken: its time must not grow with the series.
#include "BaseGrande.h"
#include "common/mMainTramvaleComprobantes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

namespace {

// `largo` invoices of company 1, branch 1, type 1, point of sale 2, letter A, and as many of letter B;
// or 2 x `largo` quotations (type 10) of company 1, branch 1 with letters A and B, one series.
basegrande::Base &base(bool presupuestos, int largo) {
    static std::map<std::pair<bool, int>, std::unique_ptr<basegrande::Base>> bases;
    auto &b = bases[{presupuestos, largo}];
    if (!b)
        b = std::make_unique<basegrande::Base>([presupuestos, largo](sqlite3 *db) {
            basegrande::insertar(
                db,
                presupuestos ? "INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, "
                               "Letra, Boca, Numero) VALUES (?1, 1, 1, 10, CASE ?2 WHEN 0 THEN "
                               "'A' ELSE 'B' END, 2, ?3)"
                             : "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, "
                               "Letra, Boca, Numero) VALUES (?1, 1, 1, 1, CASE ?2 WHEN 0 THEN "
                               "'A' ELSE 'B' END, 2, ?3)",
                2 * largo, [presupuestos](int i) {
                    return std::array<long long, 3>{i + 1, i % 2, presupuestos ? i + 1 : i / 2 + 1};
                });
        });
    return *b;
}

void porLargoDeSerie(benchmark::State &state, bool presupuestos) {
    base(presupuestos, static_cast<int>(state.range(0))).usar();
    const std::int32_t tipo = presupuestos ? 10 : 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(mMainTramvale::ProximoNumeroComprobante(tipo, 2, QStringLiteral("A")));
    state.counters["serie"] = static_cast<double>((presupuestos ? 2 : 1) * state.range(0));
}

void ProximoNumeroComprobantePorLargoDeSerie(benchmark::State &state) {
    porLargoDeSerie(state, false);
}

void ProximoNumeroPresupuestoPorLargoDeSerie(benchmark::State &state) {
    porLargoDeSerie(state, true);
}

void largosDeSerie(benchmark::internal::Benchmark *b) {
    b->ArgName("comprobantes")->Unit(benchmark::kMicrosecond);
    for (int largo : {1000, 10000, 100000, 1000000}) b->Arg(largo);
}

BENCHMARK(ProximoNumeroComprobantePorLargoDeSerie)->Apply(largosDeSerie);
BENCHMARK(ProximoNumeroPresupuestoPorLargoDeSerie)->Apply(largosDeSerie);

}  // namespace

BENCHMARK_MAIN();
