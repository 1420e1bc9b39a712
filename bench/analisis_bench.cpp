// The billing analysis of a run's work table: the period is a month of 100,000 voucher lines
// (10,000 purchase and sale invoices and credit notes of letters A, B and X over 2,000 products),
// alone or as the last month of a year of such months. The work table holds the customer's
// pending lines, four rows per product: 50 products are read by their own lines, more through the
// period's vouchers.
#include "BaseGrande.h"
#include "demo/DemoRows.h"
#include "mainwindow/AnalisisFacturacion.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <map>

namespace {

constexpr int Productos = 2000;
constexpr int ComprobantesPorMes = 10000;
constexpr int LineasPorComprobante = 10;

using basegrande::ejecutar;

// Months counted back from November 2026: month 0 is the analysed one.
void cargar(sqlite3 *db, int meses) {
    // Ids run from 1 to Productos and rubros from 1 to 20 (product 19 goes to rubro 20, product 20
    // to rubro 1), matching the Rubros rows inserted below.
    sqlite3_stmt *producto = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, Rubro, SubRubro) "
                       "VALUES (?1, 1, 'P' || ?1, 'Producto ' || ?1, 1 + ?1 % 20, 0)",
                       -1, &producto, nullptr);
    for (int p = 1; p <= Productos; ++p) {
        sqlite3_bind_int(producto, 1, p);
        sqlite3_step(producto);
        sqlite3_reset(producto);
    }
    sqlite3_finalize(producto);
    ejecutar(
        db,
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 20) "
        "INSERT INTO Rubros (IdRubro, Nombre, Referencia, Empresa) SELECT n, 'Rubro ' || n, -1, 1 FROM r");
    // Even NroInterno go to company 1, the one the session works in, and odd ones to company 2.
    sqlite3_stmt *cabecera = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, "
        "Anulada) VALUES (?1, 1 + ?1 % 2, 1, ?2, ?3, 1, ?1, ?4, 'N')",
        -1, &cabecera, nullptr);
    sqlite3_stmt *linea = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) "
                       "VALUES (?1, ?2, 0, ?3)",
                       -1, &linea, nullptr);
    // The type follows the last digit of c and the letter changes every ten vouchers, so each
    // letter meets the whole list of types within 30 vouchers. For c = 25 the type is Tipos[5] = 1
    // and the letter Letras[2] = X.
    static constexpr int Tipos[] = {0, 0, 0, 1, 1, 1, 1, 1, 3, 6};
    static constexpr const char *Letras[] = {"A", "B", "X"};
    // Runs on across months, so it stays unique and ties lines to their header: month 1 starts at
    // 10001.
    int nroInterno = 0;
    for (int mes = 0; mes < meses; ++mes) {
        const QDate primero = QDate(2026, 11, 1).addMonths(-mes);
        for (int c = 0; c < ComprobantesPorMes; ++c) {
            ++nroInterno;
            // The remainder spreads the vouchers over the days of the month: in November c = 29
            // falls on the 30th and c = 30 on the 1st again.
            const QByteArray fecha = primero.addDays(c % primero.daysInMonth())
                                         .toString(QStringLiteral("yyyy-MM-dd 00:00:00"))
                                         .toUtf8();
            sqlite3_bind_int(cabecera, 1, nroInterno);
            sqlite3_bind_int(cabecera, 2, Tipos[c % 10]);
            sqlite3_bind_text(cabecera, 3, Letras[(c / 10) % 3], -1, SQLITE_STATIC);
            // SQLite copies the date because its buffer lasts for one voucher only; the letters
            // are literals and need no copy.
            sqlite3_bind_text(cabecera, 4, fecha.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(cabecera);
            sqlite3_reset(cabecera);
            for (int l = 0; l < LineasPorComprobante; ++l) {
                sqlite3_bind_int(linea, 1, nroInterno);
                sqlite3_bind_int(linea, 2, (c * LineasPorComprobante + l) * 7919 % Productos + 1);
                sqlite3_bind_int(linea, 3, 1 + l % 5);
                sqlite3_step(linea);
                sqlite3_reset(linea);
            }
        }
    }
    sqlite3_finalize(cabecera);
    sqlite3_finalize(linea);
}

// The family database is built and reopened by the base class before the work database is created
// beside it. On destruction trabajo goes before the base class's temporary folder.
struct BaseAnalisis : basegrande::Base {
    platform::db::Connection trabajo;

    explicit BaseAnalisis(int meses) : basegrande::Base([meses](sqlite3 *db) { cargar(db, meses); }) {
        const QString temporal = archivo(QStringLiteral("Temporal.mdb"));
        schema::createTemporalTemplate(temporal);
        trabajo.open(schema::jetConnectionText(temporal));
    }
    // The run's table afresh: `filas` pending lines over `filas` / 4 products.
    void llenarTramelo(int filas) {
        // Dropping the table, rather than emptying it, also removes the columns BM_AgregarRubros
        // adds, so its ALTER statements can run again.
        trabajo.execute(QStringLiteral("DROP TABLE Tramelo"));
        trabajo.execute(QStringLiteral(
            "CREATE TABLE Tramelo (ultimoscaracteres TEXT(10), Tipo INTEGER, Boca LONG, Numero LONG, Letra "
            "TEXT(1), "
            "idLista LONG, IVA_Tipo INT, IdProducto LONG, Comision CURRENCY, idVendedor LONG, CantidadTotal "
            "CURRENCY, "
            "Precio CURRENCY, Alic_Iva CURRENCY, NroInterno LONG, idCliente LONG, Descuento CURRENCY, "
            "CodProdPrincipal TEXT (120), DescuentoTexto TEXT(20), DescuentoTotal CURRENCY, DescuentoPorc "
            "CURRENCY, "
            "Id COUNTER, id2 long, Detalle TEXT(255),PresupuestoConIva TEXT(1))"));
        trabajo.beginTrans();
        for (int i = 0; i < filas; ++i) {
            // Needs filas of at least 4, or the remainder divides by zero; a multiple of 4 up to
            // 8000 gives exactly four rows per product. With 200 rows, i = 0 to 49 gives products
            // 1, 4, ... 148, and i = 50 starts again at 1. With 8000 the step of 3 wraps around
            // and still reaches all 2000 products.
            const int producto = (i % (filas / 4)) * 3 % Productos + 1;
            demo::insertar(trabajo, QStringLiteral("Tramelo"),
                           {{"Tipo", 13},
                            {"IdProducto", producto},
                            {"CantidadTotal", 1 + i % 7},
                            {"Alic_Iva", 21.0},
                            {"idCliente", 1},
                            {"CodProdPrincipal", QStringLiteral("P%1").arg(producto)},
                            {"Detalle", QStringLiteral("Producto %1").arg(producto)}});
        }
        trabajo.commitTrans();
    }
};

// Each month count is loaded once and kept until exit, since filling it is slow and a benchmark
// function can be called several times. The session is pointed at the chosen database on each
// call, as the previous caller may have used another.
BaseAnalisis &base(int meses) {
    static std::map<int, std::unique_ptr<BaseAnalisis>> bases;
    auto &b = bases[meses];
    if (!b) b = std::make_unique<BaseAnalisis>(meses);
    b->usar();
    return *b;
}

// Arguments: months of vouchers in the database, rows of the work table.
void BM_AnalizarFacturacion(benchmark::State &state) {
    BaseAnalisis &b = base(static_cast<int>(state.range(0)));
    const int filas = static_cast<int>(state.range(1));
    for (auto _ : state) {
        // The refill stays out of the timing and gives each iteration a new table, whatever the
        // last analysis left in it.
        state.PauseTiming();
        b.llenarTramelo(filas);
        state.ResumeTiming();
        if (!AnalisisFacturacion::AnalizarFacturacion(b.trabajo, QStringLiteral("01/11/2026"),
                                                      QStringLiteral("30/11/2026")))
            state.SkipWithError("el análisis falló");
    }
}
// The row counts stand for 50, 250 and 2000 products, each against 100,000 and 1,200,000 voucher
// lines. Only month 0 falls within the analysed dates, so the year adds rows outside the period.
BENCHMARK(BM_AnalizarFacturacion)
    ->Args({1, 200})
    ->Args({1, 1000})
    ->Args({1, 8000})
    ->Args({12, 200})
    ->Args({12, 1000})
    ->Args({12, 8000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The review window's load in analysis mode: the rubro rebuild after the analysis.
void BM_AgregarRubros(benchmark::State &state) {
    BaseAnalisis &b = base(1);
    const int filas = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        b.llenarTramelo(filas);
        AnalisisFacturacion::AnalizarFacturacion(b.trabajo, QStringLiteral("01/11/2026"),
                                                 QStringLiteral("30/11/2026"));
        // Selec and Importe are not in the table llenarTramelo creates, so they are added in each
        // iteration, after the analysis and before the timed rebuild.
        b.trabajo.execute(QStringLiteral("ALTER TABLE Tramelo ADD COLUMN Selec TEXT(1)"));
        b.trabajo.execute(QStringLiteral("ALTER TABLE Tramelo ADD COLUMN Importe CURRENCY"));
        state.ResumeTiming();
        if (!AnalisisFacturacion::AgregarRubros(b.trabajo)) state.SkipWithError("la reconstrucción falló");
    }
}
BENCHMARK(BM_AgregarRubros)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The analysis yields to the event queue after each row, as it does in the program.
int main(int argc, char **argv) {
    // Must exist before the runs and outlive them; a core application is enough because no window
    // is opened here.
    QCoreApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
