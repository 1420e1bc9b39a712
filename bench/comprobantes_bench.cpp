// The voucher writer over a series that already holds 100,000 vouchers (20,000 on the MySQL test
// server, where the rows go over the wire): 1,000 single-line cash invoices, each in its own
// transaction with its number, header row and cash movement; and vouchers of ten lines with every
// effect. On a Jet file, and on the server when TRAMVALE_TEST_DSN names it.
#include "BaseAmbas.h"
#include "common/basVornCommonDecimales.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "vouchers/clsComprobantes.h"

#include <benchmark/benchmark.h>

namespace {

using platform::Currency;

constexpr int Comprobantes = 1000;

void cargar(platform::db::Connection &c, int existentes) {
    c.beginTrans();
    c.execute("INSERT INTO Opciones (Empresa, Sucursal) VALUES (1, 1)");
    c.execute(
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (5, 1, '1042', 'C', "
        "'LOPEZ')");
    baseambas::insertarEnLotes(
        c,
        "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, "
        "IdCliente, MontoComprobante) VALUES ",
        existentes, [](int i) {
            // Four series side by side; the benchmark writes the first.
            return QStringLiteral("(%1, 1, 1, 1, '%2', 3, %3, 5, 100)")
                .arg(i + 2)
                .arg(QLatin1Char("ABCM"[i % 4]))
                .arg(i / 4 + 1);
        });
    c.commitTrans();
}

void BM_Grabar1000ComprobantesDeUnRenglon(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !baseambas::hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    baseambas::Base base(mySql, "bench_comprobantes",
                         [mySql](platform::db::Connection &c) { cargar(c, mySql ? 20000 : 100000); });
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    mMainTramvale::Sesion().ArmarFiltroEmpresaSucursal();
    platform::ScriptedDialogService dialogos;
    clsComprobantes c;
    int guardados = 0;
    for (auto _ : state) {
        for (int i = 0; i < Comprobantes; ++i) {
            c.Clear();
            c.Tipo = 1;
            c.setLetra(QStringLiteral("A"));
            c.Boca = 3;
            c.IdCliente = 5;
            auto *linea = c.items(c.AddItem(1, 0));
            linea->PRECIO = Currency(100 + i);
            linea->IVAVentas = Currency(21);
            ArgumentosGrabacion a;
            if (c.SaveComprobante(base.conexion(), a) > 0) ++guardados;
        }
    }
    if (guardados != Comprobantes * int(state.iterations()))
        state.SkipWithError("un comprobante no se grabó");
    state.SetItemsProcessed(state.iterations() * Comprobantes);
}
BENCHMARK(BM_Grabar1000ComprobantesDeUnRenglon)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

constexpr int ComprobantesConEfectos = 200;
constexpr int Renglones = 10;
constexpr int Despachos = 40;

// Products 1 to 4 by dispatch (each in every dispatch, with more units than the benchmark sells),
// 5 to 9 without dispatches, 10 a service that moves no stock; customer 5 perceived in the city;
// `existentes` vouchers of two lines each with their current-account rows, and half as many
// dispatch exits, of these products and of others.
void cargarConEfectos(platform::db::Connection &c, int existentes) {
    c.beginTrans();
    for (const char *sql : {
             "INSERT INTO Opciones (Empresa, Sucursal) VALUES (1, 1)",
             "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, IVA_Tipo, CUIT) VALUES (5, 1, "
             "'1042', 'C', 'LOPEZ', 0, '27-11111111-1')",
             "INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G')",
             "INSERT INTO Provincias (Codigo, Nombre, idPais, Letra) VALUES (2, 'Ciudad', 1, 'C')",
             "INSERT INTO ParametrosIIBB (Empresa, IdProv, Activa, ProvPadronExcel, Percepcion_Min, "
             "Percepcion_Default) VALUES (1, 2, 'S', NULL, 0, 1)",
             "INSERT INTO ClientesProvIIBB (IdCliente, idProv, IdRetencion, Afecta) VALUES (5, 2, 0, 'S')",
             "INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 1, 'China')",
         })
        c.execute(QString::fromLatin1(sql));
    baseambas::insertarEnLotes(
        c, "INSERT INTO Productos (IdProducto, Empresa, Numero, Nombre, ManejaDespachos, BajaStock) VALUES ",
        Renglones, [](int i) {
            return QStringLiteral("(%1, 1, 'P%1', 'Producto %1', '%2', '%3')")
                .arg(i + 1)
                .arg(i < 4 ? 'S' : 'N')
                .arg(i < 9 ? 'S' : 'N');
        });
    baseambas::insertarEnLotes(
        c, "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES ",
        Renglones, [](int i) { return QStringLiteral("(%1, 0, '1')").arg(i + 1); });
    baseambas::insertarEnLotes(
        c, "INSERT INTO DespachosEncabezado (IdDespacho, Numero, Fecha, Origen, Empresa, Sucursal) VALUES ",
        Despachos, [](int i) {
            return QStringLiteral("(%1, 'D-%1', '2026-01-%2', 1, 1, 1)")
                .arg(i + 1)
                .arg(i % 28 + 1, 2, 10, QChar('0'));
        });
    baseambas::insertarEnLotes(
        c,
        "INSERT INTO DespachosDetalle (IdDespachoDetalle, IdDespachoEncabezado, "
        "IdProducto, IdCombinacion, Cantidad, Venta, OrigenProducto) VALUES ",
        Despachos * 4, [](int i) {
            return QStringLiteral("(%1, %2, %3, 0, 1000000, 0, 1)").arg(i + 1).arg(i / 4 + 1).arg(i % 4 + 1);
        });
    baseambas::insertarEnLotes(
        c,
        "INSERT INTO Facturas (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, IdCliente, "
        "MontoComprobante, AfectaStock) VALUES ",
        existentes, [](int i) {
            return QStringLiteral("(%1, 1, 1, 1, '%2', 3, %3, 5, 100, 'S')")
                .arg(i + 2)
                .arg(QLatin1Char("ABCM"[i % 4]))
                .arg(i / 4 + 1);
        });
    baseambas::insertarEnLotes(
        c, "INSERT INTO Facturas_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad, PRECIO) VALUES ",
        existentes * 2,
        [](int i) { return QStringLiteral("(%1, %2, 0, 1, 50)").arg(i / 2 + 2).arg(i % 10 + 1); });
    baseambas::insertarEnLotes(
        c,
        "INSERT INTO CtaCte (IdCtaCte, IdCliente, Operacion, Empresa, Sucursal, IdFactura, Debe, Haber) "
        "VALUES ",
        existentes,
        [](int i) { return QStringLiteral("(%1, 5, 'DC', 1, 1, %2, 100, 0)").arg(i + 1).arg(i + 2); });
    baseambas::insertarEnLotes(c,
                               "INSERT INTO DespachosSalidas (IdDespachoSalida, IdDespachos, IdProducto, "
                               "IdCombinacion, IdFacturaSalida, Cantidad) VALUES ",
                               existentes / 2, [](int i) {
                                   // A shop sells many dispatched products: 4 of 100 are these.
                                   const int producto = i % 100 < 4 ? i % 100 + 1 : i % 100 + 100;
                                   return QStringLiteral("(%1, %2, %3, 0, %4, 1)")
                                       .arg(i + 1)
                                       .arg(i % Despachos + 1)
                                       .arg(producto)
                                       .arg(i + 2);
                               });
    c.commitTrans();
}

// Vouchers of ten lines with every effect the writer has: lines, dispatch exits of four of them,
// stock, the current account (even ones, sold on credit) or the cash book (odd ones, cash sales),
// the totals with the VAT split and the perception.
void BM_GrabarComprobantesDeDiezRenglonesConEfectos(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !baseambas::hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    baseambas::Base base(mySql, "bench_comprobantes_efectos", [mySql](platform::db::Connection &c) {
        cargarConEfectos(c, mySql ? 20000 : 100000);
    });
    basVornCommon::EstablecerDecimales(2, 2, 2, 2);
    auto &sesion = mMainTramvale::Sesion();
    sesion.ArmarFiltroEmpresaSucursal();
    sesion.ModulosActivos.set(61, true);
    sesion.ConexionSecundaria = sesion.ConexionPrincipal;
    sesion.MonedaCorrienteActual = 1;
    sesion.MonedaDefaultActual = 1;
    // The program holds its temporary database open from start-up to the end.
    sesion.ConexionTemporal = std::make_shared<platform::db::Connection>();
    sesion.ConexionTemporal->open(platform::db::jetConnectionText(sesion.RutaBaseTemporal),
                                  platform::db::Durability::Scratch);
    platform::ScriptedDialogService dialogos;
    clsComprobantes c;
    int guardados = 0;
    // The statements sent per voucher, besides the rows its recordsets add.
    std::int64_t sentencias = 0;
    base.conexion().setStatementHook([&sentencias](const QString &) { ++sentencias; });
    for (auto _ : state) {
        for (int i = 0; i < ComprobantesConEfectos; ++i) {
            c.Clear();
            c.Tipo = 1;
            c.setLetra(QStringLiteral("A"));
            c.Boca = 3;
            c.IdCliente = 5;
            c.CondicionVenta = i % 2 == 0 ? 2 : 0;
            for (int p = 1; p <= Renglones; ++p) {
                auto *linea = c.items(c.AddItem(p, 0));
                linea->Cantidad = Currency(p);
                linea->PRECIO = Currency(100 + i);
                linea->IVAVentas = Currency(21);
                linea->Detalle = QStringLiteral("Producto %1").arg(p);
            }
            ArgumentosGrabacion a;
            if (c.SaveComprobante(base.conexion(), a) > 0) ++guardados;
        }
    }
    base.conexion().setStatementHook({});
    if (guardados != ComprobantesConEfectos * int(state.iterations()))
        state.SkipWithError("un comprobante no se grabó");
    state.SetItemsProcessed(state.iterations() * ComprobantesConEfectos);
    state.counters["sentencias"] = double(sentencias) / double(state.iterations() * ComprobantesConEfectos);
}
BENCHMARK(BM_GrabarComprobantesDeDiezRenglonesConEfectos)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// What the disk costs a voucher: each is one transaction, and the family database waits for the
// disk at every commit. One row of one table per transaction, in wall-clock time.
void BM_ConfirmarTransaccionDeUnaFila(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !baseambas::hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    baseambas::Base base(mySql, "bench_confirmar", [](platform::db::Connection &) {});
    platform::db::Connection &c = base.conexion();
    int n = 0;
    for (auto _ : state) {
        c.beginTrans();
        c.execute(QStringLiteral(
                      "INSERT INTO DomiciliosEntrega (NroInterno, Domicilio, Tabla) VALUES (%1, '', 'F')")
                      .arg(++n));
        c.commitTrans();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfirmarTransaccionDeUnaFila)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
