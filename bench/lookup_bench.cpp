// The lookup dialog over a real-size customers table: the statements it builds, the grid model
// filled from them and the whole first query of the window.
#include "MainConVentanas.h"
#include "controls/BusquedaSql.h"
#include "controls/RecordsetModel.h"
#include "controls/frmBuscar2.h"
#include "data/SchemaInstaller.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "session/EstadoSesion.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <memory>

using platform::db::Recordset;

namespace {

// TRAMVALE_BENCH_CLIENTES sets another count (a million, for the largest installations).
const int kClientes = qEnvironmentVariableIntValue("TRAMVALE_BENCH_CLIENTES") > 0
                          ? qEnvironmentVariableIntValue("TRAMVALE_BENCH_CLIENTES")
                          : 100000;
constexpr int kFilasVisibles = 30;  // rows of a first page on screen
const QString kBase = QStringLiteral(
    "SELECT IdCliente, Numero, Nombre, CUIT, Domicilio, Localidad, TELEFONO FROM Clientes WHERE Empresa=1");
const QString kOrden = QStringLiteral("Nombre");
const QString kBuscado = QStringLiteral("gar");

// Names with accents, combined so every row differs and searches hit a realistic share of rows.
constexpr std::array kNombres = {"García", "Gómez", "Pérez",   "Núñez",  "Martínez", "Fernández",
                                 "López",  "Díaz",  "Álvarez", "Romero", "Sosa",     "Benítez"};
constexpr std::array kPila = {"José",   "María", "Martín", "Inés",    "Sebastián", "Lucía", "Tomás",
                              "Begoña", "Ramón", "Sofía",  "Joaquín", "Ángela",    "Germán"};
constexpr std::array kLocalidades = {"Córdoba",    "San Miguel de Tucumán", "Neuquén",       "Paraná",
                                     "Río Cuarto", "Bahía Blanca",          "Mar del Plata", "Rosario"};

// One transaction: the setup is not what is measured (db_bench measures the inserts).
void cargarClientes(platform::db::Connection &conexion) {
    using platform::db::SqlQuote::text;
    conexion.beginTrans();
    for (int i = 1; i <= kClientes; ++i) {
        const QString nombre = QString::fromUtf8(kNombres[i % kNombres.size()]) + ", " +
                               QString::fromUtf8(kPila[(i / kNombres.size()) % kPila.size()]) + " " +
                               QString::number(i);
        const QStringList valores = {
            QString::number(i),
            text(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'))),
            text(nombre),
            text(QStringLiteral("20-%1-%2").arg(10000000 + i * 37 % 89999999).arg(i % 10)),
            text(QStringLiteral("Av. San Martín %1").arg(i % 5000)),
            text(QString::fromUtf8(kLocalidades[i % kLocalidades.size()])),
            text(QStringLiteral("0351-%1").arg(4000000 + i)),
            QString::number(i % 20)};
        conexion.execute(
            "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, CUIT, Domicilio, Localidad, "
            "TELEFONO, IdActividad, Activo) VALUES (" +
            valores.mid(0, 1).join(',') + ",1," + valores.mid(1, 1).join(',') + ",'C'," +
            valores.mid(2).join(',') + ",'S')");
    }
    conexion.commitTrans();
}

// The family database with its customers, built once for every benchmark.
struct Familia {
    QTemporaryDir dir;
    platform::db::Connection conexion;
    Familia() {
        const QString path = dir.filePath("SS.mdb");
        schema::createJetDatabase(conexion, path);
        schema::createFamilyDatabase(conexion);
        cargarClientes(conexion);
        // The session borrows the connection; the benchmark owns it.
        mMainTramvale::Sesion().ConexionPrincipal =
            std::shared_ptr<platform::db::Connection>(&conexion, [](auto *) {});
    }
};

Familia &familia() {
    static Familia f;
    return f;
}

std::vector<BusquedaSql::Columna> columnasBase() {
    Recordset rs;
    rs.open(kBase + " AND 1=2", familia().conexion, platform::db::CursorType::Static);
    std::vector<BusquedaSql::Columna> columnas;
    for (int i = 0; i < rs.fieldCount(); ++i) columnas.push_back({rs.field(i).name(), rs.field(i).type()});
    return columnas;
}

enum Consulta { Todo, UnaColumna, TodasLasColumnas };

// The statement the dialog sends for each kind of query.
QString sentencia(int consulta) {
    familia();
    switch (consulta) {
        case UnaColumna:
            return BusquedaSql::UnirCondicion(kBase, BusquedaSql::CondicionUnaColumna(kOrden, kBuscado),
                                              Qt::CaseSensitive) +
                   " ORDER BY " + kOrden;
        case TodasLasColumnas:
            return BusquedaSql::UnirCondicion(
                       kBase, BusquedaSql::CondicionTodasLasColumnas(columnasBase(), kBuscado),
                       Qt::CaseSensitive) +
                   " ORDER BY " + kOrden;
        default:
            return kBase + " ORDER BY " + kOrden + " ASC";
    }
}

const char *kNombresConsulta[] = {"todo", "una_columna", "todas_las_columnas"};

void Abrir(benchmark::State &state) {
    const QString sql = sentencia(static_cast<int>(state.range(0)));
    state.SetLabel(kNombresConsulta[state.range(0)]);
    long filas = 0;
    for (auto _ : state) {
        Recordset rs;
        rs.open(sql, familia().conexion, platform::db::CursorType::Static);
        filas = rs.recordCount();
        benchmark::DoNotOptimize(filas);
    }
    state.counters["filas"] = static_cast<double>(filas);
}
BENCHMARK(Abrir)->DenseRange(Todo, TodasLasColumnas)->Unit(benchmark::kMillisecond);

// The grid reads what a first page shows.
void LeerPrimeraPagina(const RecordsetModel &modelo) {
    const int filas = std::min(modelo.rowCount(), kFilasVisibles);
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < modelo.columnCount(); ++c)
            benchmark::DoNotOptimize(modelo.data(modelo.index(f, c)));
}

// The model filled from an open recordset, up to the first page on screen.
void ModeloPrimeraPagina(benchmark::State &state) {
    const QString sql = sentencia(static_cast<int>(state.range(0)));
    state.SetLabel(kNombresConsulta[state.range(0)]);
    Recordset rs;
    rs.open(sql, familia().conexion, platform::db::CursorType::Static);
    RecordsetModel modelo;
    for (auto _ : state) {
        modelo.Cargar(rs);
        LeerPrimeraPagina(modelo);
    }
    state.counters["filas"] = modelo.rowCount();
}
BENCHMARK(ModeloPrimeraPagina)->DenseRange(Todo, TodasLasColumnas)->Unit(benchmark::kMillisecond);

// Open and fill together: what the user waits for after Enter.
void AbrirYPrimeraPagina(benchmark::State &state) {
    const QString sql = sentencia(static_cast<int>(state.range(0)));
    state.SetLabel(kNombresConsulta[state.range(0)]);
    RecordsetModel modelo;
    for (auto _ : state) {
        Recordset rs;
        rs.open(sql, familia().conexion, platform::db::CursorType::Static);
        modelo.Cargar(rs);
        LeerPrimeraPagina(modelo);
    }
}
BENCHMARK(AbrirYPrimeraPagina)->DenseRange(Todo, TodasLasColumnas)->Unit(benchmark::kMillisecond);

// The whole window: OpenSearch up to the grid painted, then a search typed in the window; the
// window closes itself from the event queue, so nothing waits on a user. Times are taken by hand
// around the part each label names.
void Ventana(benchmark::State &state) {
    familia();
    const bool todas = state.range(0) == TodasLasColumnas;
    state.SetLabel(todas ? "busqueda_todas_las_columnas" : "busqueda_una_columna");
    frmBuscar2 ventana;
    double primera = 0, busqueda = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        double apertura = 0, buscar = 0;
        QTimer::singleShot(0, &ventana, [&] {
            apertura = reloj.nsecsElapsed() / 1e9;
            ventana.chkBuscarPorTodo->setChecked(todas);
            ventana.txtSearch->setText(kBuscado);
            QElapsedTimer paso;
            paso.start();
            ventana.Buscar();
            QCoreApplication::processEvents();
            buscar = paso.nsecsElapsed() / 1e9;
            ventana.reject();
        });
        QString sql = kBase, retorno = "IdCliente", grande = "Nombre", orden = kOrden, agrupar, filtrar;
        reloj.start();
        benchmark::DoNotOptimize(ventana.OpenSearch(sql, retorno, grande, orden, agrupar, filtrar, false));
        state.SetIterationTime(apertura + buscar);
        primera += apertura;
        busqueda += buscar;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["primera_vista_ms"] = primera / n * 1e3;
    state.counters["buscar_ms"] = busqueda / n * 1e3;
}
BENCHMARK(Ventana)->Arg(UnaColumna)->Arg(TodasLasColumnas)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN_CON_VENTANAS()
