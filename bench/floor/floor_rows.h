#pragma once

// What the generation run writes for each order of the benchmark (floor_base makes them all alike:
// 10 lines of product 1 + l % 6, quantity l + 1, price 100, VAT 21 %, product 6 exempt), so that the
// floors write the very rows the program writes without reading the orders again.
#include <cstddef>

namespace piso {

constexpr int LineasPorPedido = 10;
constexpr int PrimerNroInterno = 500001;  // the first order
constexpr int ProductosDistintos = 6;
constexpr int GruposPorLote = 50;        // a batch of groups commits after 50 of them
constexpr double SegundosPorLote = 0.1;  // or after 100 ms (see segundosPorLote)

struct Linea {
    int idProducto;
    double cantidad;
    double precio;
    double importe;
    const char *gne;  // "G" taxed, "E" exempt
};

struct Comprobante {
    Linea lineas[LineasPorPedido];
    double neto, exento, iva, percepcion, monto;
};

const Comprobante &comprobante();

// Statements both floors send as they stand (with the same parameters).
extern const char *const SqlUltimoNumero;       // MAX(Numero) of invoices A 0001 of company 1, branch 2
extern const char *const SqlPrecioUltimaVenta;  // ?: price, then the 6 products
extern const char *const SqlMarcaPedido;        // ?: "F" + invoice, order
extern const char *const SqlMarcaLineas;        // ?: order
extern const char *const SqlPercepcion;         // ?: invoice, amount
extern const char *const SqlDomicilio;          // ?: invoice
// The invoice's lines in one INSERT, binding in each row NroInterno, IdProducto, Cantidad, PRECIO,
// Importe and GNE.
const char *sqlLineas();

// What the run writes, counted before and after it: COUNT(*) statements and the rows each gains.
constexpr int Cuentas = 7;
extern const char *const SqlCuentas[Cuentas];
// Ends the program when a count did not grow as `pedidos` orders make it grow.
void comprobarCuentas(const long long antes[Cuentas], const long long despues[Cuentas], int pedidos);
// The cash row's concept for invoice A 0001-`numero`.
void concepto(char *destino, std::size_t tamanio, int numero);
// TRAMVALE_BENCH_PEDIDOS, as the benchmark reads it.
int pedidos();
// Monotonic seconds.
double ahora();
// The time a batch stays open: SegundosPorLote, or TRAMVALE_BENCH_PLAZO_LOTE_MS as the benchmark
// reads it. Under callgrind the clock runs as if the program were 50 times slower, and a long
// period lets batches close at 50 groups there as they do in a real run.
double segundosPorLote();
// Prints the figure side-by-side reads.
void informar(const char *base, int comprobantes, double segundos);
// Prints `mensaje` and ends the program with status 1.
[[noreturn]] void fallar(const char *mensaje);

}  // namespace piso
