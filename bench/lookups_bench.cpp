// The look-ups the generation run calls per line and per voucher, over a demo-sized family
// database: 100,000 products and 1,000,000 voucher lines, built once in a temporary file.
#include "BaseGrande.h"
#include "common/basVornCommonCotizacion.h"
#include "common/basVornCommonImpuestos.h"
#include "common/mMainTramvaleComprobantes.h"
#include "common/mMainTramvaleSaldo.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "session/EstadoSesion.h"
#include "vouchers/basfnMontoComprobante.h"
#include "vouchers/clsDescargarCantDeComprobante.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>

namespace {

using basegrande::ejecutar;
using basegrande::insertar;

// These sizes fix the id ranges: cargar numbers rows from 1 up to each count without gaps, and the
// benchmarks wrap their ids with the same constants, so the ids they ask for exist whatever size
// is set here.
constexpr int Productos = 100000;
constexpr int Comprobantes = 100000;
constexpr int LineasPorComprobante = 10;
constexpr int Clientes = 5000;
constexpr int MovimientosPorCliente = 40;

// Companies 1 and 2, branches 1 and 2, sale and purchase invoices and delivery notes, four
// points of sale and two letters: voucher i belongs to series i % 96.
void cargar(sqlite3 *db) {
    // Numero goes from '1' to '3' because the IVAVentas given to the combinations below cycles
    // through 1, 2 and 3: product 1 points at 21, product 2 at 10.5 and product 3 at 27.
    ejecutar(db,
             "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G'), ('2', 10.5, 'G'), "
             "('3', 27, 'G')");
    // The one receipt that the credit movements of CtaCte name as IdCobroPago 1.
    ejecutar(db, "INSERT INTO CobrosPagos (IdCobroPago) VALUES (1)");
    // The code is the id behind a P, so id 7920 is 'P7920' and the look-up by code can derive its
    // argument from a number. Odd ids belong to company 1 and even ids to company 2.
    insertar(db,
             "INSERT INTO Productos (IdProducto, Empresa, Numero, BajaStock) VALUES (?1, ?2, 'P' || ?1, 'S')",
             Productos, [](int i) {
                 return std::array<long long, 2>{i + 1, 1 + i % 2};
             });
    insertar(db,
             "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES (?1, "
             "0, ?2)",
             Productos, [](int i) {
                 return std::array<long long, 2>{i + 1, 1 + i % 3};
             });
    // Static, so that the lambda below can index it without capturing it.
    static constexpr int Tipos[] = {0, 1, 11};
    insertar(
        db,
        "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, AfectaStock, "
        "Anulada, Anterior) VALUES (?1, ?2, ?3, ?4, CASE ?5 WHEN 0 THEN 'A' ELSE 'B' END, ?6, ?7, "
        "date('2020-01-01', '+' || (?1 % 1500) || ' days') || ' 00:00:00', 'S', 'N', "
        "CASE ?4 WHEN 1 THEN 'R' || ?8 ELSE NULL END)",
        Comprobantes, [](int i) {
            // serie is split like a mixed-radix number, 2 x 2 x 3 x 2 x 4 = 96, so each
            // combination of the five fields has one value. Voucher i = 124 gives serie 28:
            // company 1, branch 1, type 1, letter A, point of sale 2, and number 124 / 96 + 1 = 2.
            // Since 7 shares no factor with Comprobantes, the last value differs for every i, and
            // no two invoices name the same predecessor.
            const int serie = i % 96;
            // An invoice is made from a delivery note, so that the chain has about one invoice per note.
            return std::array<long long, 8>{i + 1,
                                            1 + serie % 2,
                                            1 + (serie / 2) % 2,
                                            Tipos[(serie / 4) % 3],
                                            (serie / 12) % 2,
                                            1 + serie / 24,
                                            i / 96 + 1,
                                            (i * 7LL) % Comprobantes + 1};
        });
    insertar(
        db,
        "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad, Importe, Alic_IVA, "
        "GNE) VALUES (?1, ?2, 0, ?3, ?3 * 100, 21, 'G')",
        Comprobantes * LineasPorComprobante, [](int i) {
            // Ten consecutive rows share a voucher: rows 0 to 9 go to NroInterno 1, with products
            // 1, 7920, 15839 and so on. 7919 shares no factor with Productos, so the million rows
            // give each product exactly 10 lines. The LL is needed because i * 7919 leaves the
            // range of a 32-bit int long before the last row.
            return std::array<long long, 3>{i / LineasPorComprobante + 1, (i * 7919LL) % Productos + 1,
                                            1 + i % 5};
        });
    insertar(db,
             "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Fecha, Empresa, Sucursal, IdFactura, "
             "IdFactura2, "
             "IdCobroPago, Debe, Haber, Anulado) VALUES (?1, ?2, CASE ?3 WHEN 0 THEN 'DC' ELSE 'CO' END, "
             "'2024-03-01 00:00:00', 1, 1, ?4, 0, ?5, ?6, ?7, 'N')",
             Clientes * MovimientosPorCliente, [](int i) {
                 // Clientes is even, so i and i % Clientes have the same parity and a customer's
                 // 40 movements are of one kind: odd ids get invoices with Debe 100, 4,000 in
                 // total, and even ids get receipts with Haber 60, 2,400 in total.
                 const bool factura = i % 2 == 0;
                 return std::array<long long, 7>{i + 1,           i % Clientes + 1,
                                                 factura ? 0 : 1, factura ? (i % Comprobantes) + 1 : 0,
                                                 factura ? 0 : 1, factura ? 100 : 0,
                                                 factura ? 0 : 60};
             });
    // One rate a day at noon for each currency, over 1,500 days from 2020-01-01, where day n holds
    // 100 + n. The range has to cover the moment that CotizacionAlMomento asks for.
    for (int moneda = 2; moneda <= 3; ++moneda)
        insertar(
            db,
            "INSERT INTO CotizacionMoneda (CodMoneda, Fecha, Cotizacion) VALUES (?1, date('2020-01-01', '+' "
            "|| ?2 || ' days') || ' 12:00:00', 100 + ?2)",
            1500, [moneda](int i) {
                return std::array<long long, 2>{moneda, i};
            });
}

// The indexes of schema/ these look-ups rely on.
const char *const IndicesUsados[] = {"ix_Facturas_Articulos_Producto ON Facturas_Articulos",
                                     "ix_Productos_Numero ON Productos",
                                     "ix_Facturas_Numero ON Facturas",
                                     "ix_CtaCte_Cliente ON CtaCte",
                                     "ix_Facturas_Anterior ON Facturas",
                                     "ix_Facturas_Siguiente ON Facturas"};

// The demo base, without the indexes of schema/ these look-ups rely on when asked.
basegrande::Base baseDemo(bool conIndices) {
    // Each entry of IndicesUsados carries the index name and its table because it is pasted whole
    // after DROP INDEX.
    return basegrande::Base(cargar, [conIndices](platform::db::Connection &conexion) {
        if (!conIndices)
            for (const char *indice : IndicesUsados)
                conexion.execute(QStringLiteral("DROP INDEX %1").arg(indice));
    });
}

// The session uses the demo base with the indexes of schema/ (state.range(0) 1) or without them (0).
void base(const benchmark::State &state) {
    // The local statics build each base once, at its first use, and keep it until the process
    // ends, even though the library may call a benchmark several times to choose an iteration
    // count. Benchmarks call this ahead of their timing loop, so the load is not measured. Each
    // one has to call it, because the session keeps whichever base the previous run selected.
    static basegrande::Base conIndices = baseDemo(true);
    if (state.range(0) == 1) return conIndices.usar();
    // Reached only for argument 0, so a run filtered to the indexed cases does not pay for this
    // second load.
    static basegrande::Base sinIndices = baseDemo(false);
    sinIndices.usar();
}

// The argument reaches base() as state.range(0) and shows in the report as indices:1 or indices:0.
void conYSinIndices(benchmark::internal::Benchmark *b) {
    b->ArgName("indices")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
}

void AlicuotaIVAProductoPorId(benchmark::State &state) {
    base(state);
    std::int32_t id = 1;
    for (auto _ : state) {
        std::int32_t combinacion = 0;
        benchmark::DoNotOptimize(basVornCommon::AlicuotaIVAProducto(QString(), id, combinacion));
        // Moves the zero-based id by 7919, which shares no factor with Productos: 1, 7920, 15839
        // and so on, reaching every product before one repeats. Consecutive calls therefore ask
        // for ids far apart.
        id = (id + 7918) % Productos + 1;
    }
}
BENCHMARK(AlicuotaIVAProductoPorId)->Apply(conYSinIndices);

void AlicuotaIVAProductoPorCodigo(benchmark::State &state) {
    base(state);
    int i = 1;
    for (auto _ : state) {
        // Fresh zeros for each call, so nothing the look-up may store in them carries over to the
        // next code.
        std::int32_t id = 0;
        std::int32_t combinacion = 0;
        benchmark::DoNotOptimize(
            basVornCommon::AlicuotaIVAProducto(QStringLiteral("P%1").arg(i), id, combinacion));
        i = (i + 7918) % Productos + 1;
    }
}
BENCHMARK(AlicuotaIVAProductoPorCodigo)->Apply(conYSinIndices);

// A series holds about 1,000 vouchers.
void ProximoNumeroComprobante(benchmark::State &state) {
    base(state);
    // Nothing is inserted between calls, so each one asks about the same series. For company 1 and
    // branch 1 that is serie 28 of cargar, with numbers 1 to 1,042.
    for (auto _ : state)
        benchmark::DoNotOptimize(mMainTramvale::ProximoNumeroComprobante(1, 2, QStringLiteral("A")));
}
BENCHMARK(ProximoNumeroComprobante)->Apply(conYSinIndices);

// A product appears on about 10 lines.
void StockPorComprobantes(benchmark::State &state) {
    base(state);
    std::int32_t id = 1;
    for (auto _ : state) {
        std::int32_t sucursal = -99;
        benchmark::DoNotOptimize(mMainTramvale::StockPorComprobantes(id, 0, sucursal, {}, {}, false));
        // The same 7919 step as for the rates. As products have equal numbers of lines, the order
        // changes which rows are touched but not how many.
        id = (id + 7918) % Productos + 1;
    }
}
BENCHMARK(StockPorComprobantes)->Apply(conYSinIndices);

// 40 movements per customer, each checked against its voucher or receipt.
void SaldoCtaCteHastaFecha(benchmark::State &state) {
    base(state);
    std::int32_t cliente = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            mMainTramvale::SaldoCtaCteHastaFecha(cliente, QStringLiteral("C"), -1, false, false, {}));
        // Consecutive iterations alternate between a customer with only invoices and one with only
        // receipts, so the average covers both kinds.
        cliente = cliente % Clientes + 1;
    }
}
BENCHMARK(SaldoCtaCteHastaFecha)->Apply(conYSinIndices);

void CotizacionAlMomento(benchmark::State &state) {
    base(state);
    // Day 1,247 of the loaded rates, three hours after that day's noon row, so the newest rate not
    // later than it is 1,347.
    const QDateTime momento(QDate(2023, 6, 1), QTime(15, 0));
    for (auto _ : state) benchmark::DoNotOptimize(basVornCommon::CotizacionAlMomento(2, momento));
}
BENCHMARK(CotizacionAlMomento)->Apply(conYSinIndices);

// The amount of a voucher of 10 lines computed from them, as the voucher writer asks for it.
void MontoComprobanteRecalculado(benchmark::State &state) {
    base(state);
    std::int32_t id = 1;
    for (auto _ : state) {
        platform::Currency gravado, neto;
        benchmark::DoNotOptimize(basfnMontoComprobante::fnMontoComprobante(
            id, true, false, false, true, true, true, true, gravado, neto, true, true));
        // Vouchers are taken in order and start again at 1 after the last. The quantities of each
        // one's lines add up to 30 and their Importe values to 3,000.
        id = id % Comprobantes + 1;
    }
}
BENCHMARK(MontoComprobanteRecalculado)->Apply(conYSinIndices);

// Every product of a delivery note against the invoices made from it.
void ComprobanteDescargadoXCompleto(benchmark::State &state) {
    base(state);
    std::int32_t id = 1;
    for (auto _ : state) {
        platform::Currency original, pendiente;
        // A new object for each call, so no state kept from one voucher can serve the next; its
        // construction is part of the measured time.
        benchmark::DoNotOptimize(clsDescargarCantDeComprobante().ComprobanteDescargadoXCompleto(
            id, 11, QStringLiteral("Facturas"), original, pendiente));
        id = id % Comprobantes + 1;
    }
}
BENCHMARK(ComprobanteDescargadoXCompleto)->Apply(conYSinIndices);

// The printer's two calls for a voucher: the vouchers before it and after it.
void SiguienteAnterior(benchmark::State &state) {
    base(state);
    std::int32_t id = 1;
    for (auto _ : state) {
        // One object serves both directions, and so do texto, tabla and nro, so the second call
        // starts from what the first left in them. The reported time covers the pair of calls.
        clsDescargarCantDeComprobante cadena;
        QString texto, tabla;
        std::int32_t nro = 0;
        cadena.SiguienteAnterior(2, id, QStringLiteral("Facturas"), texto, false, tabla, nro, true);
        cadena.SiguienteAnterior(1, id, QStringLiteral("Facturas"), texto, false, tabla, nro, true);
        benchmark::DoNotOptimize(texto);
        id = id % Comprobantes + 1;
    }
}
BENCHMARK(SiguienteAnterior)->Apply(conYSinIndices);

}  // namespace

// The registrations above only record the functions before main starts; the first base is loaded
// when a benchmark first runs.
BENCHMARK_MAIN();
