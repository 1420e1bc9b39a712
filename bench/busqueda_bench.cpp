// The voucher search window's list over a family database of real size: 100,000 orders of 10
// lines (1,000,000 voucher lines) of 2,000 customers, spread over 1,000 days. The list of a
// month's pending orders as the window opens it, a search by number over every order, and the
// copy of a month's list into the marked set of the temporary database.
#include "BaseGrande.h"
#include "data/SchemaInstaller.h"
#include "mainwindow/BuscarComprobantes.h"
#include "mainwindow/ConsultaBusqueda.h"
#include "platform/db/Recordset.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

using basegrande::ejecutar;
using basegrande::insertar;

constexpr int Pedidos = 100000;
constexpr int LineasPorPedido = 10;
constexpr int Clientes = 2000;

void cargar(sqlite3 *db) {
    ejecutar(db, "INSERT INTO Monedas (Codigo, Descripcion, Simbolo) VALUES (1, 'Pesos', '$')");
    ejecutar(db, "INSERT INTO EstadoDeComprobantes (IdEstado, Nombre) VALUES (1, 'Pendiente')");
    insertar(db,
             "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre) VALUES (?1, 1, ?1, 'C', "
             "'Cliente ' || ?1)",
             Clientes, [](int i) { return std::array<long long, 1>{i + 1}; });
    // Nine in ten orders already processed, as in a shop's history.
    insertar(
        db,
        "INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, Fecha, "
        "Vencimiento1, IdCliente, IdEstado, Moneda, Anulada, Siguiente) VALUES (?1, 1, 1, 13, 'X', 1, ?1, "
        "date('2022-01-01', '+' || (?1 % 1000) || ' days') || ' 00:00:00', "
        "date('2022-01-31', '+' || (?1 % 1000) || ' days') || ' 00:00:00', ?2, 1, 1, 'N', "
        "CASE WHEN ?1 % 10 = 0 THEN '' ELSE 'F' || ?1 END)",
        Pedidos, [](int i) {
            return std::array<long long, 2>{i + 1, i % Clientes + 1};
        });
    insertar(db,
             "INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, IdCombinacion, Cantidad) VALUES "
             "(?1, ?2, 0, 1)",
             Pedidos * LineasPorPedido, [](int i) {
                 return std::array<long long, 2>{i / LineasPorPedido + 1, i % 997 + 1};
             });
}

basegrande::Base &base() {
    static basegrande::Base b(cargar);
    b.usar();
    return b;
}

ConsultaBusqueda::Filtros pedidos() {
    ConsultaBusqueda::Filtros f;
    f.modo = QStringLiteral("RemitirPedido");
    f.tipo = 13;
    f.empresa = 1;
    f.sucursal = 1;
    return f;
}

long listar(const QString &sql) {
    platform::db::Recordset rs;
    rs.open(sql, *mMainTramvale::Sesion().ConexionPrincipal);
    return rs.recordCount();
}

// The pending orders of a month, newest first, all rows read.
void PendientesDelMes(benchmark::State &state) {
    base();
    ConsultaBusqueda::Filtros f = pedidos();
    f.periodo = true;
    f.fechaDesde = QStringLiteral("01/03/2023");
    f.fechaHasta = QStringLiteral("31/03/2023");
    long filas = 0;
    for (auto _ : state) {
        QString orden = QStringLiteral("pr.Fecha DESC"), condicion = QStringLiteral("'qarvilo' = 'qarvilo'");
        filas = listar(ConsultaBusqueda::Armar(f, orden, condicion)->consulta);
    }
    state.counters["filas"] = static_cast<double>(filas);
}
BENCHMARK(PendientesDelMes)->Unit(benchmark::kMillisecond);

// A number typed in the search box, with no period: every order is looked at.
void PorNumeroSinPeriodo(benchmark::State &state) {
    base();
    const ConsultaBusqueda::Filtros f = pedidos();
    long filas = 0;
    for (auto _ : state) {
        QString orden = QStringLiteral(" "), condicion = QStringLiteral("pr.Numero LIKE '%4321%'");
        filas = listar(ConsultaBusqueda::Armar(f, orden, condicion)->consulta);
    }
    state.counters["filas"] = static_cast<double>(filas);
}
BENCHMARK(PorNumeroSinPeriodo)->Unit(benchmark::kMillisecond);

// The multi-select load: a month's list copied into BuscarComprobantes.
void MarcadosDelMes(benchmark::State &state) {
    basegrande::Base &b = base();
    const QString temporal = b.archivo(QStringLiteral("Temporal.mdb"));
    static const bool hecho = (schema::createTemporalTemplate(temporal), true);
    (void)hecho;
    platform::db::Connection conexion;
    conexion.open(schema::jetConnectionText(temporal));
    ConsultaBusqueda::Filtros f = pedidos();
    f.periodo = true;
    f.fechaDesde = QStringLiteral("01/03/2023");
    f.fechaHasta = QStringLiteral("31/03/2023");
    QString orden = QStringLiteral("pr.Fecha DESC"), condicion;
    const QString sql = ConsultaBusqueda::Armar(f, orden, condicion)->consulta;
    for (auto _ : state) {
        platform::db::Recordset origen;
        origen.open(sql, *mMainTramvale::Sesion().ConexionPrincipal);
        BuscarComprobantes::Crear(conexion, origen);
    }
}
BENCHMARK(MarcadosDelMes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
