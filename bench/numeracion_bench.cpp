// The next number of a voucher series, asked by the voucher writer whenever the number its voucher
// holds is taken: its time must not grow with the series.
#include "BaseGrande.h"
#include "common/mMainTramvaleComprobantes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>

namespace {

// The series of company 1, branch 1, invoice type 1, point of sale 2, letter A holds `largo`
// vouchers; as many again belong to letter B of the same point of sale.
basegrande::Base &base(int largo) {
    static std::map<int, std::unique_ptr<basegrande::Base>> bases;
    auto &b = bases[largo];
    if (!b)
        b = std::make_unique<basegrande::Base>([largo](sqlite3 *db) {
            basegrande::insertar(db,
                                 "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, "
                                 "Numero) VALUES (?1, 1, 1, 1, CASE ?2 WHEN 0 THEN 'A' ELSE 'B' END, 2, ?3)",
                                 2 * largo, [](int i) {
                                     return std::array<long long, 3>{i + 1, i % 2, i / 2 + 1};
                                 });
        });
    return *b;
}

void ProximoNumeroComprobantePorLargoDeSerie(benchmark::State &state) {
    base(static_cast<int>(state.range(0))).usar();
    for (auto _ : state)
        benchmark::DoNotOptimize(mMainTramvale::ProximoNumeroComprobante(1, 2, QStringLiteral("A")));
    state.counters["serie"] = static_cast<double>(state.range(0));
}
BENCHMARK(ProximoNumeroComprobantePorLargoDeSerie)
    ->ArgName("comprobantes")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
