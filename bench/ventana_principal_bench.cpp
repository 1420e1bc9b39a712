// The main window's look-ups over a family database of real size: 100,000 orders of 10 lines
// (1,000,000 voucher lines) and 100,000 products, built once in a temporary file. The origin by
// number, the grouped filter's listing of a customer's month and the category of those origins.
#include "BaseGrande.h"
#include "common/ConsultasComunes.h"
#include "mainwindow/CategoriaComprobante.h"
#include "mainwindow/ComprobanteOrigen.h"
#include "mainwindow/FiltroSeleccionGlobal.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using basegrande::ejecutar;
using basegrande::insertar;

// The benchmarks' arithmetic relies on these sizes: 100,000 orders among 2,000 customers give
// exactly 50 each, and order numbers run without gaps from 1 to Pedidos.
constexpr int Productos = 100000;
constexpr int Pedidos = 100000;
constexpr int LineasPorPedido = 10;
constexpr int Clientes = 2000;
constexpr int TipoPedido = 13;

// Company 1, branch 1: pending orders spread over 1,000 days, each customer with about 50; one in
// ten carries a category value.
void cargar(sqlite3 *db) {
    // IdComodin 1 is the parent of the values inserted at the end of this function, and COMO is
    // the name the category benchmark asks for.
    ejecutar(
        db,
        "INSERT INTO Comodines (IdComodin, Tabla, Nombre, Empresa) VALUES (1, 'COMPROBANTES', 'COMO', 1)");
    ejecutar(db, "INSERT INTO Vendedores (IdVendedor, Empresa, Numero, Nombre) VALUES (1, 1, 1, 'Vendedor')");
    insertar(db, "INSERT INTO Productos (IdProducto, Empresa, Numero) VALUES (?1, 1, 'P' || ?1)", Productos,
             [](int i) { return std::array<long long, 1>{i + 1}; });
    // ?1 serves as internal key, voucher number and day offset. Order 1 falls on 2022-01-02, order
    // 1000 wraps to 2022-01-01 and order 1999 reaches 2024-09-26, so every date lies inside the
    // range in Mes.
    insertar(
        db,
        "INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, "
        "IdCliente, "
        "IdVendedor, IdEstado, Anulada, Siguiente) VALUES (?1, 1, 1, 13, 'X', 1, ?1, date('2022-01-01', '+' "
        "|| (?1 % 1000) || ' days') || ' 00:00:00', ?2, 1, 1, 'N', '')",
        Pedidos, [](int i) {
            // Customers take turns: customer 7 gets the orders with i = 6, 2006, 4006 and so on.
            return std::array<long long, 2>{i + 1, i % Clientes + 1};
        });
    insertar(db,
             "INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES "
             "(?1, ?2, "
             "0, 1)",
             Pedidos * LineasPorPedido, [](int i) {
                 // Ten consecutive values of i share an order. The multiplier has no factor in
                 // common with 100,000, so those ten lines name different products far apart: 1,
                 // 7920, 15839 and so on. The LL suffix matters because 999,999 * 7919 exceeds 32
                 // bits.
                 return std::array<long long, 2>{i / LineasPorPedido + 1, (i * 7919LL) % Productos + 1};
             });
    // Orders 1, 11, 21 up to 99,991 get the value.
    insertar(db,
             "INSERT INTO ComodinesValores (IdComodin, Tabla, IdCampo, IdCampo2, Valor) VALUES (1, "
             "'COMPROBANTES', "
             "?1, 0, '/')",
             Pedidos / 10, [](int i) { return std::array<long long, 1>{i * 10 + 1}; });
}

// The static base is loaded by whichever benchmark runs first and then shared, so they must not
// change its rows. The load happens before the timed loop starts.
void usarBase() {
    static basegrande::Base base(cargar);
    base.usar();
}

// A customer's orders over the whole period: about 50.
const FiltroSeleccionGlobal::Elementos Mes = {"7", "01/01/2022", "31/12/2024", "0", "99999999", "", "-1", ""};

void OrigenPorNumero(benchmark::State &state) {
    usarBase();
    ComprobanteOrigen::Busqueda busqueda;
    busqueda.tipo = TipoPedido;
    busqueda.empresa = 1;
    busqueda.sucursal = 1;
    busqueda.letra = QStringLiteral("X");
    int numero = 1;
    for (auto _ : state) {
        busqueda.numero = QString::number(numero);
        benchmark::DoNotOptimize(ComprobanteOrigen::Buscar(busqueda));
        // Each step moves 7,920 numbers on (1, 7921, 15841) and wraps within 1 to Pedidos, so
        // every look-up names an existing order and neighbouring rows are not read in sequence.
        numero = (numero + 7919) % Pedidos + 1;
    }
}
BENCHMARK(OrigenPorNumero)->Unit(benchmark::kMillisecond);

void ListadoDelFiltroAgrupado(benchmark::State &state) {
    usarBase();
    for (auto _ : state) {
        // Building the statement is timed together with opening it and walking all its rows, as
        // the whole listing is what is measured.
        consultas::Consulta listado(FiltroSeleccionGlobal::SentenciaListado(TipoPedido, Mes, false, 1, 1));
        long filas = 0;
        for (platform::db::Recordset &rs = listado.rs(); !rs.EOF_(); rs.moveNext()) ++filas;
        benchmark::DoNotOptimize(filas);
    }
}
BENCHMARK(ListadoDelFiltroAgrupado)->Unit(benchmark::kMillisecond);

void CategoriaDeLosOrigenesAgrupados(benchmark::State &state) {
    usarBase();
    CategoriaComprobante::Origenes origenes;
    // With uno false the origins are the group that filtro describes, not one voucher.
    origenes.uno = false;
    origenes.tipo = TipoPedido;
    origenes.empresa = 1;
    origenes.sucursal = 1;
    origenes.filtro = Mes;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CategoriaComprobante::Leer(origenes, QStringLiteral("COMO"), [] { return true; }));
}
BENCHMARK(CategoriaDeLosOrigenesAgrupados)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
