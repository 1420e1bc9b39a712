// The MariaDB floor: the rows of the generation benchmark's run (one invoice per order) written through
// unixODBC with statements prepared once, bound parameters and one transaction per group, holding the
// numbering lock and reading the last number as the program does.
//   floor_mariadb BASE    on database BASE (made by floor_base --mariadb) of TRAMVALE_TEST_DSN
#include "floor_rows.h"

#include <sql.h>
#include <sqlext.h>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using piso::LineasPorPedido;

// Shared by all the statements. It must be connected before the first Sentencia is built, and they
// must be gone before main disconnects; they are locals or temporaries of the functions below.
SQLHDBC g_dbc = SQL_NULL_HDBC;

// Ends the program with the driver's message when `rc` is a failure.
void revisar(SQLRETURN rc, SQLSMALLINT tipo, SQLHANDLE handle, const char *que) {
    // SQL_NO_DATA passes because an UPDATE that touches no row may return it; escribir then
    // reports the wrong count with its SQL.
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return;
    std::string mensaje = std::string(que);
    SQLCHAR estado[6], texto[1024];
    SQLINTEGER nativo = 0;
    SQLSMALLINT largo = 0;
    // Diagnostic records are numbered from 1, and one failure can leave several.
    for (SQLSMALLINT i = 1;
         SQLGetDiagRec(tipo, handle, i, estado, &nativo, texto, sizeof texto, &largo) == SQL_SUCCESS; ++i)
        mensaje +=
            std::string("\n  [") + reinterpret_cast<char *>(estado) + "] " + reinterpret_cast<char *>(texto);
    // Ends the process, so callers need no error path. The server drops the open transaction and
    // the numbering lock with the connection.
    piso::fallar(mensaje.c_str());
}

// A statement prepared once and run many times. Binding stores addresses, not values: each run
// sends what the variables hold at that moment, so they must stay in place as long as the object
// is run. It owns its handle and must not be copied, or the handle would be freed twice.
struct Sentencia {
    SQLHSTMT h = SQL_NULL_HSTMT;
    // Kept as a bare pointer for the error messages, so the text must outlive the object.
    const char *sql;
    // Number of the next parameter, from 1 as ODBC counts them. The binding calls must therefore
    // follow the order of the question marks.
    SQLUSMALLINT siguiente = 1;

    explicit Sentencia(const char *texto) : sql(texto) {
        revisar(SQLAllocHandle(SQL_HANDLE_STMT, g_dbc, &h), SQL_HANDLE_DBC, g_dbc, "SQLAllocHandle");
        revisar(SQLPrepare(h, (SQLCHAR *)sql, SQL_NTS), SQL_HANDLE_STMT, h, sql);
    }
    ~Sentencia() { SQLFreeHandle(SQL_HANDLE_STMT, h); }
    void entero(SQLINTEGER *v) { atar(SQL_C_SLONG, SQL_INTEGER, 0, 0, v, 0, nullptr); }
    // The double is sent as a decimal with four places, while real sends it as a double.
    void dinero(double *v) { atar(SQL_C_DOUBLE, SQL_DECIMAL, 19, 4, v, 0, nullptr); }
    void real(double *v) { atar(SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, v, 0, nullptr); }
    // 19 is the length of a date and time without fractions, as in 2026-11-30 10:00:00.
    void fecha(SQL_TIMESTAMP_STRUCT *v) {
        atar(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0, v, 0, nullptr);
    }
    // The length is read at each run as well. With SQL_NTS in it, the text goes up to its
    // terminator, so a buffer can be rewritten between runs with texts of other lengths.
    void texto(const char *v, SQLLEN *largo) {
        atar(SQL_C_CHAR, SQL_VARCHAR, 255, 0, (SQLPOINTER)v, 0, largo);
    }
    void atar(SQLSMALLINT c, SQLSMALLINT t, SQLULEN tamanio, SQLSMALLINT decimales, SQLPOINTER v,
              SQLLEN capacidad, SQLLEN *largo) {
        revisar(
            SQLBindParameter(h, siguiente++, SQL_PARAM_INPUT, c, t, tamanio, decimales, v, capacidad, largo),
            SQL_HANDLE_STMT, h, sql);
    }
    void ejecutar() { revisar(SQLExecute(h), SQL_HANDLE_STMT, h, sql); }
    // Runs it and checks that it changed `filas` rows.
    void escribir(SQLLEN filas) {
        ejecutar();
        // Starts at a value no expected count has.
        SQLLEN cambiadas = -1;
        revisar(SQLRowCount(h, &cambiadas), SQL_HANDLE_STMT, h, sql);
        if (cambiadas != filas) {
            char m[512];
            std::snprintf(m, sizeof m, "%ld filas en lugar de %ld: %s", long(cambiadas), long(filas), sql);
            piso::fallar(m);
        }
    }
    // Runs it and reads the first column of its one row (0 when null).
    long long leer() {
        ejecutar();
        SQLBIGINT v = 0;
        SQLLEN indicador = 0;
        revisar(SQLFetch(h), SQL_HANDLE_STMT, h, sql);
        revisar(SQLGetData(h, 1, SQL_C_SBIGINT, &v, 0, &indicador), SQL_HANDLE_STMT, h, sql);
        // Without closing the cursor, the next run of the same statement would fail.
        revisar(SQLCloseCursor(h), SQL_HANDLE_STMT, h, sql);
        // MAX over no rows is null and becomes 0, so numbering starts at 1. A null from GET_LOCK
        // also becomes 0 and is taken as not obtained.
        return indicador == SQL_NULL_DATA ? 0 : v;
    }
};

void contar(long long cuentas[piso::Cuentas]) {
    for (int i = 0; i < piso::Cuentas; ++i) {
        Sentencia s(piso::SqlCuentas[i]);
        cuentas[i] = s.leer();
    }
}

// The statements the server has answered, as the benchmark counts the program's.
long long preguntas() {
    // The counter covers the whole server, so statements of other clients during the run would be
    // counted too.
    return Sentencia(
               "SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME = "
               "'QUESTIONS'")
        .leer();
}

// Writes the invoices of `pedidos` orders; the seconds it took.
double generar(int pedidos) {
    const piso::Comprobante &c = piso::comprobante();
    // These variables are bound once below and rewritten for each order; no statement is bound
    // again.
    SQLINTEGER nroInterno = 0, numero = 0, pedido = 0;
    char anterior[16], siguiente[16], concepto[128];
    SQLLEN largoAnterior = SQL_NTS, largoSiguiente = SQL_NTS, largoConcepto = SQL_NTS, largoGne = SQL_NTS;
    double monto = c.monto, percepcion = c.percepcion, iva = c.iva, exento = c.exento, neto = c.neto,
           noGravado = 0, precio = 100;
    // The program runs with its clock set to 30/11/2026 10:00 in the benchmark.
    SQL_TIMESTAMP_STRUCT dia{2026, 11, 30, 0, 0, 0, 0}, alta{2026, 11, 30, 10, 0, 0, 0};

    // Waits up to one second. The lock belongs to the session, not to the transaction, so a commit
    // does not release it.
    Sentencia bloquear("SELECT GET_LOCK('Tramvale.Numeracion.Facturas', 1)");
    Sentencia liberar("SELECT RELEASE_LOCK('Tramvale.Numeracion.Facturas')");
    Sentencia ultimo(piso::SqlUltimoNumero);
    Sentencia factura(
        "INSERT INTO facturas (Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, FechaIva, Obs, Moneda, "
        "MonedaCotizacion, Alta, IdCliente, IdVendedor, IdLista, IdFinanciacion, condicion, NombreCondVenta, "
        "IVA_Tipo, VendedorComision, AfectaStock, Anulada, IdEstado, ImpuestosInternos, PercepcionIIBB, "
        "PercepcionIVA, ConceptosNoGrav, InteresIVA, InteresMonto, InteresPorcentaje, DescuentoTotal, "
        "DescuentoPorc, DescuentoMonto, RecargoTotal, RecargoPorc, RecargoMonto, MontoComprobante, REMITO, "
        "RemitoFactura, OCompra, Anterior, Siguiente, FechaALTA, UserALTA, FechaMOD, UserMOD, ImpTributos, "
        "ImpIVA, ImpNoGravado, ImpExento, ImpNeto) VALUES (1, 2, 1, 'A', 1, ?, ?, ?, 'PC   ', 1, 1, ?, 1, 1, "
        "1, 0, 0, 'Contado', 0, 3, 'N', 'N', -1, 0, ?, 0, 0, 0, 0, 0, '0', 0, 0, '0', 0, 0, ?, '', 0, '', ?, "
        "'', ?, 0, ?, 0, ?, ?, ?, ?, ?) RETURNING NroInterno");
    // Fourteen bindings for fourteen marks, in column order. The perception is bound twice, for
    // PercepcionIIBB and ImpTributos. RETURNING makes the insert yield the new NroInterno, which
    // is why it is run with leer.
    factura.entero(&numero);
    factura.fecha(&dia);
    factura.fecha(&dia);
    factura.fecha(&alta);
    factura.dinero(&percepcion);
    factura.dinero(&monto);
    factura.texto(anterior, &largoAnterior);
    factura.fecha(&alta);
    factura.fecha(&alta);
    factura.dinero(&percepcion);
    factura.dinero(&iva);
    factura.dinero(&noGravado);
    factura.dinero(&exento);
    factura.dinero(&neto);
    Sentencia caja(
        "INSERT INTO Caja (Empresa, Sucursal, Fecha, Hora, IdCuenta, Concepto, Ingresos, Egresos, Tipo, "
        "IdFactura, IdCobroPago, IdMedioPago, IdVendedor, Moneda, CotizacionMoneda, NroCaja, FechaALTA, "
        "UserALTA, FechaMOD, UserMOD) VALUES (1, 2, DATE'2026-11-30', NOW(), 1, ?, ?, 0, 'A', ?, -1, 0, 1, "
        "1, "
        "1, 0, NOW(), 0, NOW(), 0)");
    caja.texto(concepto, &largoConcepto);
    caja.dinero(&monto);
    caja.entero(&nroInterno);
    Sentencia lineas(piso::sqlLineas());
    // A copy that can be bound, as the shared invoice is const. The addresses of its elements are
    // bound, so it must live until the loop ends.
    piso::Linea filas[LineasPorPedido];
    // Six bindings per line, the same six marks that sqlLineas writes per row. The invoice id is
    // one variable bound in every row.
    for (int l = 0; l < LineasPorPedido; ++l) {
        filas[l] = c.lineas[l];
        lineas.entero(&nroInterno);
        lineas.entero(&filas[l].idProducto);
        lineas.real(&filas[l].cantidad);
        lineas.real(&filas[l].precio);
        lineas.real(&filas[l].importe);
        lineas.texto(filas[l].gne, &largoGne);
    }
    SQLINTEGER productos[piso::ProductosDistintos];
    for (int p = 0; p < piso::ProductosDistintos; ++p) productos[p] = p + 1;
    Sentencia precioUltimaVenta(piso::SqlPrecioUltimaVenta);
    precioUltimaVenta.dinero(&precio);
    Sentencia productoTocado(
        "UPDATE Productos SET FechaMOD = NOW(), UserMOD = 0 WHERE IdProducto IN (?, ?, ?, ?, ?, ?)");
    // Must be a reference, so that the array elements are bound and not a loop variable that dies.
    // The price already took the first mark of precioUltimaVenta; the products follow it.
    for (SQLINTEGER &p : productos) {
        precioUltimaVenta.entero(&p);
        productoTocado.entero(&p);
    }
    Sentencia marcaPedido(piso::SqlMarcaPedido);
    marcaPedido.texto(siguiente, &largoSiguiente);
    marcaPedido.entero(&pedido);
    Sentencia marcaLineas(piso::SqlMarcaLineas);
    marcaLineas.entero(&pedido);
    Sentencia percepcionIIBB(piso::SqlPercepcion);
    percepcionIIBB.entero(&nroInterno);
    percepcionIIBB.dinero(&percepcion);
    Sentencia domicilio(piso::SqlDomicilio);
    domicilio.entero(&nroInterno);
    // From here each order's writes form one transaction, closed by SQLEndTran in the loop.
    revisar(SQLSetConnectAttr(g_dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0), SQL_HANDLE_DBC,
            g_dbc, "autocommit");

    // The clock starts after preparing and binding, so only the work per order is timed.
    const double desde = piso::ahora();
    for (int p = 0; p < pedidos; ++p) {
        // The orders must exist under consecutive ids. If the database holds fewer than asked for,
        // marcaPedido changes no row and the program ends.
        pedido = piso::PrimerNroInterno + p;
        // Taken before the last number is read; otherwise two writers could read the same maximum
        // and use the same number.
        if (bloquear.leer() != 1) piso::fallar("no se obtuvo el bloqueo de la numeración");
        numero = SQLINTEGER(ultimo.leer() + 1);
        std::snprintf(anterior, sizeof anterior, "P%d", int(pedido));
        // Has to precede the cash row, the lines, the perception and the address, which all send
        // this id.
        nroInterno = SQLINTEGER(factura.leer());
        piso::concepto(concepto, sizeof concepto, numero);
        caja.escribir(1);
        lineas.escribir(LineasPorPedido);
        // The data source counts the rows found, changed or not.
        precioUltimaVenta.escribir(piso::ProductosDistintos);
        productoTocado.escribir(piso::ProductosDistintos);
        // The order points to its invoice, for example F1200 for invoice id 1200. The check at the
        // end counts orders by that leading F.
        std::snprintf(siguiente, sizeof siguiente, "F%d", int(nroInterno));
        marcaPedido.escribir(1);
        marcaLineas.escribir(LineasPorPedido);
        percepcionIIBB.escribir(1);
        domicilio.escribir(1);
        revisar(SQLEndTran(SQL_HANDLE_DBC, g_dbc, SQL_COMMIT), SQL_HANDLE_DBC, g_dbc, "COMMIT");
        // Released only after the commit, so that the next holder of the lock finds this number
        // already stored.
        liberar.leer();
    }
    return piso::ahora() - desde;
}

}  // namespace

int main(int argc, char **argv) {
    const char *dsn = std::getenv("TRAMVALE_TEST_DSN");
    // fallar does not return, so argv[1] and the DSN can be used below without another test.
    if (argc != 2 || !dsn || !*dsn) piso::fallar("uso: TRAMVALE_TEST_DSN=... floor_mariadb BASE");
    const int pedidos = piso::pedidos();
    SQLHENV env;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    // The version must be set before a connection handle can be allocated from the environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    revisar(SQLAllocHandle(SQL_HANDLE_DBC, env, &g_dbc), SQL_HANDLE_ENV, env, "SQLAllocHandle");
    const std::string conexion = std::string("DSN=") + dsn + ";DATABASE=" + argv[1] + ";";
    revisar(SQLDriverConnect(g_dbc, nullptr, (SQLCHAR *)conexion.c_str(), SQL_NTS, nullptr, 0, nullptr,
                             SQL_DRIVER_NOPROMPT),
            SQL_HANDLE_DBC, g_dbc, conexion.c_str());
    long long antes[piso::Cuentas], despues[piso::Cuentas];
    // Row counts are taken outside the two readings of the statement counter, so their queries do
    // not enter the figure per invoice.
    contar(antes);

    const long long preguntasAntes = preguntas();
    const double segundos = generar(pedidos);
    const long long enviadas = preguntas() - preguntasAntes - 1;  // less the read itself

    contar(despues);
    // Needs orders not yet invoiced. On a second run over the same database they are already
    // marked, their counts do not grow, and the check fails.
    piso::comprobarCuentas(antes, despues, pedidos);
    // Autocommit is still off, so the reads after the loop may have opened a transaction, and
    // SQLDisconnect refuses to work while one is open.
    revisar(SQLEndTran(SQL_HANDLE_DBC, g_dbc, SQL_COMMIT), SQL_HANDLE_DBC, g_dbc, "COMMIT");
    SQLDisconnect(g_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, g_dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    piso::informar("MariaDB (piso)", pedidos, segundos);
    // The loop runs twelve statements per order, lock and release included, besides the commit.
    std::printf("sentencias_por_comprobante=%.2f\n", double(enviadas) / pedidos);
    return 0;
}
