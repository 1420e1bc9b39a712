// The additional-field values the main window reads for every customer it shows (the delivery
// addresses), over 100,000 customers with three values each and 500,000 voucher-line values.
#include "BaseGrande.h"
#include "selectors/clsComodines.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Clientes = 100000;
constexpr int CamposDeCliente = 3;
constexpr int LineasConValor = 500000;

void cargar(sqlite3 *db) {
    basegrande::ejecutar(
        db,
        "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Orden, Empresa) VALUES "
        "(1, 'CLIENTES', 'DOMICILIOENTREGA 1', 1, 1), (2, 'CLIENTES', 'DOMICILIOENTREGA 2', 2, 1), "
        "(3, 'CLIENTES', 'Rubro', 3, 1), (4, 'COMPROBANTES_ITEMS', 'Serie', 1, 1)");
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (?1, ?2, "
        "?3, ?4, 'Av. Siempre Viva ' || ?3)",
        -1, &st, nullptr);
    const auto fila = [st](int comodin, const char *tabla, int campo, int campo2) {
        sqlite3_bind_int(st, 1, comodin);
        sqlite3_bind_text(st, 2, tabla, -1, SQLITE_STATIC);
        sqlite3_bind_int(st, 3, campo);
        sqlite3_bind_int(st, 4, campo2);
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    for (int cliente = 1; cliente <= Clientes; ++cliente)
        for (int campo = 1; campo <= CamposDeCliente; ++campo) fila(campo, "CLIENTES", cliente, 0);
    for (int linea = 1; linea <= LineasConValor; ++linea) fila(4, "COMPROBANTES_ITEMS", linea, 1);
    sqlite3_finalize(st);
}

// SQLite finds a value by field and owner row through the key even without
// ix_ComodinesValores_Comodin (it skips over the few tags); MariaDB needs that index.
void base() {
    static basegrande::Base demo(cargar);
    demo.usar();
}

// The two delivery addresses of one customer, as the main window reads them.
void DomiciliosDeEntrega(benchmark::State &state) {
    base();
    clsComodines comodines;
    comodines.SetTable(QStringLiteral("CLIENTES"));
    comodines.OpenClass(1, QString());
    int cliente = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(comodines.GetComodinValue(1, cliente, 0));
        benchmark::DoNotOptimize(comodines.GetComodinValue(2, cliente, 0));
        cliente = (cliente + 7918) % Clientes + 1;
    }
}
BENCHMARK(DomiciliosDeEntrega)->Unit(benchmark::kMillisecond);

void ValoresDeUnCliente(benchmark::State &state) {
    base();
    clsComodines comodines;
    comodines.OpenClass(1, QStringLiteral("CLIENTES"));
    int cliente = 1;
    for (auto _ : state) {
        std::vector<std::int32_t> ids;
        QStringList valores;
        std::int32_t cantidad = 0;
        benchmark::DoNotOptimize(comodines.GetComodinesValores(1, ids, valores, cantidad, cliente, 0));
        cliente = (cliente + 7918) % Clientes + 1;
    }
}
BENCHMARK(ValoresDeUnCliente)->Unit(benchmark::kMillisecond);

// Storing a value looks for its row first.
void GuardarValor(benchmark::State &state) {
    base();
    clsComodines comodines;
    comodines.OpenClass(1, QStringLiteral("CLIENTES"));
    int cliente = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(comodines.ComodinValue(QStringLiteral("Otro domicilio"), 2, cliente, 0));
        cliente = (cliente + 7918) % Clientes + 1;
    }
}
BENCHMARK(GuardarValor)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
