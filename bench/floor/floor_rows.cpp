/*
 * Gives a benchmark program its fixed data and helpers: the one invoice written for every order,
 * the SQL to write it, the settings read from the environment, and the clock and result output.
 * The order of the question marks in each text is a contract with the code that binds them. Row
 * counts are to be taken with SqlCuentas before and after the run and handed to comprobarCuentas,
 * which ends the program through fallar at the first difference.
 */
#include "floor_rows.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace piso {

namespace {

// With ten lines and six products the quantities 1 to 10 at price 100 give a total of 5,500.
// Product 6 appears once, with quantity 6, so exento is 600 and neto 4,900. Then iva is 1,029,
// percepcion 82.50 and monto 6,655 + 82.50 = 6,737.50.
Comprobante armar() {
    Comprobante c{};
    double total = 0;
    for (int l = 0; l < LineasPorPedido; ++l) {
        Linea &x = c.lineas[l];
        x.idProducto = 1 + l % ProductosDistintos;
        x.cantidad = 1 + l;
        x.precio = 100;
        x.importe = x.cantidad * x.precio;
        x.gne = x.idProducto == ProductosDistintos ? "E" : "G";
        (x.gne[0] == 'E' ? c.exento : c.neto) += x.importe;
        total += x.importe;
    }
    c.iva = c.neto * 0.21;
    // As the run stores it: the lines with VAT over all of them, the exempt one too, and the province's
    // 1.5 % perception over the lines.
    c.percepcion = total * 0.015;
    c.monto = total * 1.21 + c.percepcion;
    return c;
}

}  // namespace

const char *const SqlUltimoNumero =
    "SELECT MAX(Numero) FROM Facturas WHERE Tipo = 1 AND Letra = 'A' AND Empresa = 1 AND Sucursal = 2 AND "
    "Boca = 1";
// The price comes first, then six products; the number of marks must equal ProductosDistintos.
const char *const SqlPrecioUltimaVenta =
    "UPDATE ProductosCombinacionesCabecera SET PrecioUltimaVenta = ? WHERE IdCombinacion = 0 AND IdProducto "
    "IN (?, ?, ?, ?, ?, ?)";
const char *const SqlMarcaPedido = "UPDATE Presupuestos SET Siguiente = ?, IdEstado = 2 WHERE NroInterno = ?";
const char *const SqlMarcaLineas =
    "UPDATE Presupuestos_Articulos SET Entregado = Cantidad WHERE NroInterno = ?";
const char *const SqlPercepcion =
    "INSERT INTO PercepcionesProvincias (IdProvincia, IdComprobante, Tipo, CuentaContable, IIBB) VALUES (4, "
    "?, "
    "1, '', ?)";
const char *const SqlDomicilio =
    "INSERT INTO DomiciliosEntrega (NroInterno, Domicilio, Tabla) VALUES (?, '', 'F')";

// Builds the text once, with one group of six marks per line. The string is static, so the
// returned pointer stays valid for statements that keep it.
const char *sqlLineas() {
    static const std::string sql = [] {
        std::string s =
            "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Detalle, Unidad, "
            "Cantidad, "
            "PRECIO, Descuento, DescuentoTexto, Importe, Unidad_1, Comision, Alic_IVA, GNE, Cuenta_IVA) "
            "VALUES ";
        for (int l = 0; l < LineasPorPedido; ++l) {
            if (l) s += ", ";
            s += "(?, ?, 0, '', 1, ?, ?, 0, '', ?, 0, 0, 21, ?, '')";
        }
        return s;
    }();
    return sql.c_str();
}

// The order is tied to porPedido in comprobarCuentas, entry by entry.
const char *const SqlCuentas[Cuentas] = {
    "SELECT COUNT(*) FROM Facturas",
    "SELECT COUNT(*) FROM Facturas_Articulos",
    "SELECT COUNT(*) FROM Caja",
    "SELECT COUNT(*) FROM PercepcionesProvincias",
    "SELECT COUNT(*) FROM DomiciliosEntrega",
    "SELECT COUNT(*) FROM Presupuestos WHERE NroInterno >= 500001 AND IdEstado = 2 AND Siguiente LIKE 'F%'",
    "SELECT COUNT(*) FROM Presupuestos_Articulos WHERE NroInterno >= 500001 AND Entregado = Cantidad",
};

void comprobarCuentas(const long long antes[Cuentas], const long long despues[Cuentas], int pedidos) {
    // Lines per order for the lines and the orders' lines, one row per order for the rest.
    static const int porPedido[Cuentas] = {1, LineasPorPedido, 1, 1, 1, 1, LineasPorPedido};
    for (int i = 0; i < Cuentas; ++i) {
        // Widened before multiplying. 1,000 orders of ten lines should add 10,000 line rows.
        const long long esperadas = (long long)porPedido[i] * pedidos;
        if (despues[i] - antes[i] == esperadas) continue;
        char m[512];
        std::snprintf(m, sizeof m, "%lld filas nuevas en lugar de %lld: %s", despues[i] - antes[i], esperadas,
                      SqlCuentas[i]);
        fallar(m);
    }
}

const Comprobante &comprobante() {
    static const Comprobante c = armar();
    return c;
}

// The number is padded to eight digits, 42 giving 0001-00000042; a text too long for the buffer is
// cut.
void concepto(char *destino, std::size_t tamanio, int numero) {
    std::snprintf(destino, tamanio, "F/V A 0001-%08d - Cliente : Almacén Don Tito S.R.L. (1001)", numero);
}

int pedidos() {
    const char *texto = std::getenv("TRAMVALE_BENCH_PEDIDOS");
    // Text that is no number gives 0 and, like a negative value, falls back to 1000.
    const int n = texto ? std::atoi(texto) : 0;
    return n > 0 ? n : 1000;
}

double segundosPorLote() {
    const char *texto = std::getenv("TRAMVALE_BENCH_PLAZO_LOTE_MS");
    const int ms = texto ? std::atoi(texto) : 0;
    // Milliseconds to seconds, 250 giving 0.25; otherwise the constant holds.
    return ms > 0 ? ms / 1000.0 : SegundosPorLote;
}

double ahora() {
    timespec t{};
    // Unaffected by changes of the system date; only differences between two readings mean
    // anything.
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void informar(const char *base, int comprobantes, double segundos) {
    std::printf("%s: %d comprobantes en %.3f s\ncomprobantes_por_segundo=%.1f\n", base, comprobantes,
                segundos, double(comprobantes) / segundos);
}

// Does not return, and callers go on without testing for failure because of it.
void fallar(const char *mensaje) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, mensaje);
    std::exit(1);
}

}  // namespace piso
