// The ledger writers on ledgers of real size: each voucher's posting, cash movement, annulment and
// deletion must stay flat in the number of movements already there.
#include "BaseGrande.h"
#include "accounts/clsCaja.h"
#include "accounts/clsCtaCte.h"
#include "platform/db/Connection.h"
#include "session/EstadoSesion.h"

#include <benchmark/benchmark.h>
#include <vector>

using platform::Currency;

namespace {

constexpr int kMovimientos = 200000;

// A family database with kMovimientos current-account and cash movements, one voucher each, in
// the session.
struct Libros {
    basegrande::Base base{[](sqlite3 *db) {
        basegrande::insertar(
            db,
            "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Fecha, Empresa, Sucursal, Cuota, "
            "IdFactura, IdFactura2, IdCobroPago, IdCobroPago2, Debe, Haber, Anulado) VALUES (?1, ?2, "
            "'DC', '2024-02-01 00:00:00', 1, 1, 1, ?1, 0, 0, 0, 100, 0, 'N')",
            kMovimientos, [](int i) {
                return std::vector<long long>{i + 1, i % 500};
            });
        basegrande::insertar(
            db,
            "INSERT INTO Caja (CodCaja, Empresa, Sucursal, Fecha, IdCuenta, Concepto, Ingresos, "
            "Egresos, Tipo, IdFactura, IdCobroPago) VALUES (?1, 1, 1, '2024-02-01 00:00:00', 1, "
            "'F/V', 100, 0, 'A', ?1, -1)",
            kMovimientos, [](int i) { return std::vector<long long>{i + 1}; });
    }};
    int siguienteFactura = kMovimientos + 1;

    Libros() { base.usar(); }
    platform::db::Connection &conexion() { return *mMainTramvale::Sesion().ConexionPrincipal; }
};

Libros &libros() {
    static Libros l;
    return l;
}

// One credit sale as the voucher writer posts it, in the voucher's transaction.
void PostingACreditSale(benchmark::State &state) {
    Libros &l = libros();
    clsCtaCte ctaCte;
    for (auto _ : state) {
        std::int32_t empresa = -1, sucursal = -1;
        QString anulada = QStringLiteral("N");
        l.conexion().beginTrans();
        benchmark::DoNotOptimize(ctaCte.AgregarMovimiento(
            7, QStringLiteral("DC"), QStringLiteral("10/03/2024"), QStringLiteral("10/04/2024"),
            QStringLiteral("10/04/2024"), 1, l.siguienteFactura++, 0, 0, 0, Currency(1210), Currency(),
            QString(), l.conexion(), Currency(), empresa, sucursal, anulada, QStringLiteral("N")));
        l.conexion().commitTrans();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PostingACreditSale)->Unit(benchmark::kMicrosecond);

// A cash sale: the voucher's old cash rows deleted, the new one written and stamped.
void ReplacingACashMovement(benchmark::State &state) {
    Libros &l = libros();
    clsCaja caja;
    for (auto _ : state) {
        const std::int32_t factura = l.siguienteFactura++;
        QString concepto = QStringLiteral("F/V A 0003-00000124 - Cliente : LOPEZ HNOS (1042)");
        l.conexion().beginTrans();
        benchmark::DoNotOptimize(caja.EliminarMovimientoXIdFactura(factura));
        benchmark::DoNotOptimize(caja.NuevoMovimiento(QStringLiteral("10/03/2024"), 1, concepto,
                                                      Currency(1210), Currency(), QStringLiteral("A"), 1, 0,
                                                      l.conexion(), Currency(1), factura, -1, 0, 3, false));
        l.conexion().commitTrans();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReplacingACashMovement)->Unit(benchmark::kMicrosecond);

// Annulling a voucher's movements and enabling them again, then deleting them with the voucher.
void AnnullingAndDeletingAVoucher(benchmark::State &state) {
    libros();
    clsCtaCte ctaCte;
    std::int32_t factura = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            ctaCte.AnularMovimiento(factura % 500, QStringLiteral("DC"), factura, 0, false));
        benchmark::DoNotOptimize(
            ctaCte.AnularMovimiento(factura % 500, QStringLiteral("DC"), factura, 0, true));
        benchmark::DoNotOptimize(ctaCte.EliminarXFactura(factura, 1, false));
        ++factura;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AnnullingAndDeletingAVoucher)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
