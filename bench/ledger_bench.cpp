// The ledger writers on ledgers of real size: each voucher's posting, cash movement, annulment and
// deletion must stay flat in the number of movements already there.
#include "accounts/clsCaja.h"
#include "accounts/clsCtaCte.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "session/EstadoSesion.h"

#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <memory>

#include "SesionDeMedicion.h"

using platform::Currency;

namespace {

constexpr int kMovimientos = 200000;

// A family database with kMovimientos current-account and cash movements, open as the session's
// ConexionPrincipal in company 1, branch 1.
struct Libros {
    QTemporaryDir dir;
    std::shared_ptr<platform::db::Connection> conexion = std::make_shared<platform::db::Connection>();
    int siguienteFactura = kMovimientos + 1;

    Libros() {
        schema::createJetDatabase(*conexion, dir.filePath(QStringLiteral("SS.mdb")));
        schema::createFamilyDatabase(*conexion);
        conexion->beginTrans();
        for (int i = 1; i <= kMovimientos; ++i) {
            conexion->execute(
                QStringLiteral("INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Fecha, Empresa, "
                               "Sucursal, Cuota, IdFactura, IdFactura2, IdCobroPago, IdCobroPago2, "
                               "Debe, Haber, Anulado) VALUES (%1, %2, 'DC', DateValue('01/02/2024'), "
                               "1, 1, 1, %1, 0, 0, 0, 100, 0, 'N')")
                    .arg(i)
                    .arg(i % 500));
            conexion->execute(
                QStringLiteral("INSERT INTO Caja (CodCaja, Empresa, Sucursal, Fecha, IdCuenta, "
                               "Concepto, Ingresos, Egresos, Tipo, IdFactura, IdCobroPago) VALUES (%1, "
                               "1, 1, DateValue('01/02/2024'), 1, 'F/V', 100, 0, 'A', %1, -1)")
                    .arg(i));
        }
        conexion->commitTrans();
        abrirSesionJet(conexion, 1, 1);
    }
    ~Libros() { mMainTramvale::ReiniciarSesion(); }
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
        l.conexion->beginTrans();
        benchmark::DoNotOptimize(ctaCte.AgregarMovimiento(
            7, QStringLiteral("DC"), QStringLiteral("10/03/2024"), QStringLiteral("10/04/2024"),
            QStringLiteral("10/04/2024"), 1, l.siguienteFactura++, 0, 0, 0, Currency(1210), Currency(),
            QString(), *l.conexion, Currency(), empresa, sucursal, anulada, QStringLiteral("N")));
        l.conexion->commitTrans();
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
        l.conexion->beginTrans();
        benchmark::DoNotOptimize(caja.EliminarMovimientoXIdFactura(factura));
        benchmark::DoNotOptimize(caja.NuevoMovimiento(QStringLiteral("10/03/2024"), 1, concepto,
                                                      Currency(1210), Currency(), QStringLiteral("A"), 1, 0,
                                                      *l.conexion, Currency(1), factura, -1, 0, 3, false));
        l.conexion->commitTrans();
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
