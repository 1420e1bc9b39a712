// The SQLite floor: the rows of the generation benchmark's run (one invoice per order) written with
// statements prepared once, on a connection set as the program sets its own (write-ahead log,
// synchronous=FULL, 64 MB cache), batched as the run batches them: one transaction across groups, a
// savepoint per group, a commit after 50 groups or 100 ms and at the end.
//   floor_sqlite FILE    FILE: a copy of the one floor_base makes
#include "floor_rows.h"

#include <sqlite3.h>
#include <cstdio>
#include <string>

namespace {

using piso::LineasPorPedido;

// The one connection, shared by revisar, directo and Sentencia. It must be open before a Sentencia
// is built, and since main opens it with NOMUTEX, a single thread may use it at a time.
sqlite3 *g_db = nullptr;

// SQLITE_ROW and SQLITE_DONE are how a step succeeds, so they pass as SQLITE_OK does. The message
// comes from the connection's latest error, so a result must be checked before the next call on
// g_db.
void revisar(int rc, const char *que) {
    if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
    piso::fallar((std::string(que) + ": " + sqlite3_errmsg(g_db)).c_str());
}

void directo(const char *sql) {
    revisar(sqlite3_exec(g_db, sql, nullptr, nullptr, nullptr), sql);
}

// One prepared statement, reused for the whole run. Bindings survive sqlite3_reset, so main binds
// the constant values once and the loop only those that change with the order. The binders return
// the object so that calls chain up to escribir.
class Sentencia {
public:
    // Only the pointer to the text is kept, for the error messages, so the text must outlive the
    // object.
    explicit Sentencia(const char *sql) : m_sql(sql) {
        revisar(sqlite3_prepare_v3(g_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_st, nullptr), sql);
    }
    ~Sentencia() { sqlite3_finalize(m_st); }
    Sentencia &entero(int i, long long v) {
        revisar(sqlite3_bind_int64(m_st, i, v), m_sql);
        return *this;
    }
    Sentencia &real(int i, double v) {
        revisar(sqlite3_bind_double(m_st, i, v), m_sql);
        return *this;
    }
    Sentencia &texto(int i, const char *v) {
        // SQLITE_TRANSIENT makes SQLite copy the text, which lets the loop overwrite its char
        // buffers for the next order.
        revisar(sqlite3_bind_text(m_st, i, v, -1, SQLITE_TRANSIENT), m_sql);
        return *this;
    }
    // Runs it and checks that it changed `filas` rows (any count when negative).
    void escribir(int filas = -1) {
        paso();
        // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE. BEGIN, SAVEPOINT,
        // RELEASE and COMMIT do not set it, so they run with the default -1.
        if (filas >= 0 && sqlite3_changes(g_db) != filas) {
            char m[512];
            std::snprintf(m, sizeof m, "%d filas en lugar de %d: %s", sqlite3_changes(g_db), filas, m_sql);
            piso::fallar(m);
        }
    }
    // Runs it and reads the first column of its one row (0 when null).
    long long leer() {
        revisar(sqlite3_step(m_st), m_sql);
        // The column has to be read before the reset, which discards the row. A MAX over no rows
        // is null and reads as 0, so the number after it is 1.
        const long long v = sqlite3_column_int64(m_st, 0);
        revisar(sqlite3_reset(m_st), m_sql);
        return v;
    }

private:
    void paso() {
        revisar(sqlite3_step(m_st), m_sql);
        revisar(sqlite3_reset(m_st), m_sql);
    }

    const char *m_sql;
    sqlite3_stmt *m_st = nullptr;
};

void contar(long long cuentas[piso::Cuentas]) {
    // Each statement is a temporary, finalized at the end of its turn, so no count leaves a read
    // open when the run starts.
    for (int i = 0; i < piso::Cuentas; ++i) cuentas[i] = Sentencia(piso::SqlCuentas[i]).leer();
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) piso::fallar("uso: floor_sqlite ARCHIVO");
    const int pedidos = piso::pedidos();
    // Without SQLITE_OPEN_CREATE a wrong path fails instead of making an empty database.
    if (sqlite3_open_v2(argv[1], &g_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        revisar(SQLITE_ERROR, argv[1]);
    directo("PRAGMA journal_mode=WAL");
    directo("PRAGMA synchronous=FULL");
    // A negative size is in KiB: 65536 KiB are 64 MB.
    directo("PRAGMA cache_size=-65536");
    directo("PRAGMA temp_store=MEMORY");
    long long antes[piso::Cuentas], despues[piso::Cuentas];
    contar(antes);

    // The program's clock stands at 30/11/2026 10:00 in the benchmark: its Now().
    const char *const ahora = "2026-11-30 10:00:00";
    const piso::Comprobante &c = piso::comprobante();
    // IMMEDIATE takes the write lock at the start, so the MAX reads that open a group cannot be
    // followed by a failed upgrade from reader to writer.
    Sentencia empezar("BEGIN IMMEDIATE"), confirmar("COMMIT");
    // Released inside an open transaction, the savepoint only merges into it; nothing is durable
    // until COMMIT.
    Sentencia abrirGrupo("SAVEPOINT grupo"), cerrarGrupo("RELEASE grupo");
    Sentencia ultimaFactura("SELECT MAX(NroInterno) FROM Facturas");
    Sentencia ultimoNumero(piso::SqlUltimoNumero);
    Sentencia ultimaCaja("SELECT MAX(CodCaja) FROM Caja");
    Sentencia factura(
        "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, FechaIva, "
        "Obs, "
        "Moneda, MonedaCotizacion, Alta, IdCliente, IdVendedor, IdLista, IdFinanciacion, condicion, "
        "NombreCondVenta, IVA_Tipo, VendedorComision, AfectaStock, Anulada, IdEstado, ImpuestosInternos, "
        "PercepcionIIBB, PercepcionIVA, ConceptosNoGrav, InteresIVA, InteresMonto, InteresPorcentaje, "
        "DescuentoTotal, DescuentoPorc, DescuentoMonto, RecargoTotal, RecargoPorc, RecargoMonto, "
        "MontoComprobante, REMITO, RemitoFactura, OCompra, Anterior, Siguiente, FechaALTA, UserALTA, "
        "FechaMOD, "
        "UserMOD, ImpTributos, ImpIVA, ImpNoGravado, ImpExento, ImpNeto) VALUES (?1, 1, 2, 1, 'A', 1, ?2, "
        "'2026-11-30 00:00:00', '2026-11-30 00:00:00', 'PC   ', 1, 1.0, ?3, 1, 1, 1, 0, 0, 'Contado', 0, "
        "3.0, "
        "'N', 'N', -1, 0.0, ?4, 0.0, 0.0, 0.0, 0.0, 0.0, '0', 0.0, 0.0, '0', 0.0, 0.0, ?5, '', 0, '', ?6, "
        "'', "
        "?3, 0, ?3, 0, ?4, ?7, 0.0, ?8, ?9)");
    // Bound once for all orders; ?1, ?2 and ?6 are left to the loop. ?3 fills Alta, FechaALTA and
    // FechaMOD, and ?4 both PercepcionIIBB and ImpTributos.
    factura.texto(3, ahora).real(4, c.percepcion).real(5, c.monto).real(7, c.iva).real(8, c.exento);
    factura.real(9, c.neto);
    Sentencia caja(
        "INSERT INTO Caja (CodCaja, Empresa, Sucursal, Fecha, Hora, IdCuenta, Concepto, Ingresos, Egresos, "
        "Tipo, "
        "IdFactura, IdCobroPago, IdMedioPago, IdVendedor, Moneda, CotizacionMoneda, NroCaja, FechaALTA, "
        "UserALTA, FechaMOD, UserMOD) VALUES (?1, 1, 2, '2026-11-30 00:00:00', ?2, 1, ?3, ?4, 0.0, 'A', ?5, "
        "-1, "
        "0, 1, 1, 1.0, 0, ?2, 0, ?2, 0)");
    caja.texto(2, ahora).real(4, c.monto);
    Sentencia lineas(piso::sqlLineas());
    for (int l = 0; l < LineasPorPedido; ++l) {
        const piso::Linea &x = c.lineas[l];
        // Each row takes six parameters, numbered from 1. For l = 2 they are 13 to 18: 13 is
        // NroInterno, set per order, and 14 to 18 are bound here and on the next line.
        lineas.entero(6 * l + 2, x.idProducto).real(6 * l + 3, x.cantidad).real(6 * l + 4, x.precio);
        lineas.real(6 * l + 5, x.importe).texto(6 * l + 6, x.gne);
    }
    Sentencia precioUltimaVenta(piso::SqlPrecioUltimaVenta);
    Sentencia productoTocado(
        "UPDATE Productos SET FechaMOD = ?1, UserMOD = 0 WHERE IdProducto IN (?2, ?3, ?4, ?5, ?6, ?7)");
    precioUltimaVenta.real(1, 100);
    productoTocado.texto(1, ahora);
    for (int p = 1; p <= piso::ProductosDistintos; ++p) {
        // Parameter 1 is taken by the price or the date, so products 1 to 6 go to parameters 2 to
        // 7.
        precioUltimaVenta.entero(p + 1, p);
        productoTocado.entero(p + 1, p);
    }
    Sentencia marcaPedido(piso::SqlMarcaPedido), marcaLineas(piso::SqlMarcaLineas);
    Sentencia percepcion(piso::SqlPercepcion), domicilio(piso::SqlDomicilio);
    percepcion.real(2, c.percepcion);

    const double desde = piso::ahora();
    double lote = desde;
    const double plazo = piso::segundosPorLote();
    int grupos = 0;
    empezar.escribir();
    for (int p = 0; p < pedidos; ++p) {
        const int pedido = piso::PrimerNroInterno + p;
        char anterior[24], siguiente[24], concepto[128];
        abrirGrupo.escribir();
        // Read inside the open transaction, so it sees the invoices of earlier groups not yet
        // committed and the numbers stay consecutive.
        const long long nroInterno = ultimaFactura.leer() + 1;
        const long long numero = ultimoNumero.leer() + 1;
        std::snprintf(anterior, sizeof anterior, "P%d", pedido);
        factura.entero(1, nroInterno).entero(2, numero).texto(6, anterior).escribir(1);
        piso::concepto(concepto, sizeof concepto, int(numero));
        caja.entero(1, ultimaCaja.leer() + 1).texto(3, concepto).entero(5, nroInterno).escribir(1);
        // Only the first parameter of each row changes with the invoice: 1, 7, 13 and so on to 55.
        for (int l = 0; l < LineasPorPedido; ++l) lineas.entero(6 * l + 1, nroInterno);
        lineas.escribir(LineasPorPedido);
        precioUltimaVenta.escribir(piso::ProductosDistintos);
        // SQLite counts the rows an UPDATE matches even if they already hold the value, so
        // repeating the same date still reports six.
        productoTocado.escribir(piso::ProductosDistintos);
        std::snprintf(siguiente, sizeof siguiente, "F%lld", nroInterno);
        marcaPedido.texto(1, siguiente).entero(2, pedido).escribir(1);
        marcaLineas.entero(1, pedido).escribir(LineasPorPedido);
        percepcion.entero(1, nroInterno).escribir(1);
        domicilio.entero(1, nroInterno).escribir(1);
        cerrarGrupo.escribir();
        // The count is tested first, so the clock is not read on the 50th group. With a long
        // period, 120 orders commit after 50 and 100, and the last 20 at the final COMMIT. A new
        // transaction is opened at once because the next savepoint, or that final COMMIT, needs
        // one.
        if (++grupos >= piso::GruposPorLote || piso::ahora() - lote >= plazo) {
            confirmar.escribir();
            empezar.escribir();
            grupos = 0;
            lote = piso::ahora();
        }
    }
    confirmar.escribir();
    // Taken after the last COMMIT, so its sync to disk is part of the figure, while the counts
    // that follow are not.
    const double segundos = piso::ahora() - desde;

    contar(despues);
    piso::comprobarCuentas(antes, despues, pedidos);
    piso::informar("SQLite (piso)", pedidos, segundos);
    sqlite3_close(g_db);
    return 0;
}
