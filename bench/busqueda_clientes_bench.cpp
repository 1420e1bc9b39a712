// The lookup window over the customers of a real-size family database (1,000,000 by default;
// TRAMVALE_BENCH_CLIENTES sets another count): the window's first view, the grid's last row, a
// search typed in the window and a find as you type that matches nothing (it reads every row).
// The memory counters are the growth of the resident set while the window is up.
// On the Jet file by default; with TRAMVALE_BENCH_BASE=mysql on the MySQL server named by
// TRAMVALE_TEST_DSN, the same rows in a database of its own that later runs reuse.
#include "BaseGrande.h"
#include "MainConVentanas.h"
#include "controls/frmBuscar2.h"
#include "platform/db/Recordset.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTimer>
#include <array>
#include <vector>

namespace {

using basegrande::insertar;

const int kClientes = qEnvironmentVariableIntValue("TRAMVALE_BENCH_CLIENTES") > 0
                          ? qEnvironmentVariableIntValue("TRAMVALE_BENCH_CLIENTES")
                          : 1000000;
const QString kBase = QStringLiteral(
    "SELECT IdCliente, Numero, Nombre, CUIT, Domicilio, Localidad, TELEFONO FROM Clientes WHERE Empresa=1");

// Names and places with accents, every row different, not in key order.
void cargar(sqlite3 *db) {
    insertar(
        db,
        "INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, CUIT, Domicilio, Localidad, "
        "TELEFONO, IdActividad, Activo) VALUES (?1, 1, printf('%08d', ?1), 'C', "
        "CASE ?2 % 6 WHEN 0 THEN 'García, José ' WHEN 1 THEN 'Pérez, Inés ' WHEN 2 THEN 'Núñez, Tomás ' "
        "WHEN 3 THEN 'López, Ángela ' WHEN 4 THEN 'Benítez, Germán ' ELSE 'Sosa, Begoña ' END || ?2, "
        "printf('20-%08d-%d', ?2, ?1 % 10), 'Av. San Martín ' || (?1 % 5000), "
        "CASE ?1 % 4 WHEN 0 THEN 'Córdoba' WHEN 1 THEN 'Neuquén' WHEN 2 THEN 'Paraná' ELSE 'Río Cuarto' END, "
        "'0351-' || (4000000 + ?1), ?1 % 20, 'S')",
        kClientes, [](int i) {
            return std::array<long long, 2>{i + 1, (i * 7919LL) % 1000003};
        });
}

// The same rows on the MySQL server, in batches of multi-row INSERTs.
void cargarMySql(platform::db::Connection &c) {
    static const char *const nombres[] = {"García, José ",  "Pérez, Inés ",     "Núñez, Tomás ",
                                          "López, Ángela ", "Benítez, Germán ", "Sosa, Begoña "};
    static const char *const localidades[] = {"Córdoba", "Neuquén", "Paraná", "Río Cuarto"};
    constexpr int Lote = 2000;
    c.beginTrans();
    for (int desde = 0; desde < kClientes; desde += Lote) {
        QStringList filas;
        for (int i = desde; i < std::min(kClientes, desde + Lote); ++i) {
            const long long id = i + 1, k = (i * 7919LL) % 1000003;
            filas << QStringLiteral(
                         "(%1, 1, '%2', 'C', '%3%4', '20-%5-%6', 'Av. San Martín %7', '%8', "
                         "'0351-%9', %10, 'S')")
                         .arg(id)
                         .arg(id, 8, 10, QLatin1Char('0'))
                         .arg(QString::fromUtf8(nombres[k % 6]))
                         .arg(k)
                         .arg(k, 8, 10, QLatin1Char('0'))
                         .arg(id % 10)
                         .arg(id % 5000)
                         .arg(QString::fromUtf8(localidades[id % 4]))
                         .arg(4000000 + id)
                         .arg(id % 20);
        }
        c.execute(QStringLiteral("INSERT INTO Clientes (IdCliente, Empresa, Numero, Tipo, Nombre, CUIT, "
                                 "Domicilio, Localidad, TELEFONO, IdActividad, Activo) VALUES ") +
                  filas.join(','));
    }
    c.commitTrans();
    c.execute(QStringLiteral("ANALYZE TABLE Clientes"));
}

// A database of its own on the server, kept between runs: loading a million rows takes longer than
// the benchmarks.
class BaseMySql {
public:
    BaseMySql() {
        const QString dsn = qEnvironmentVariable("TRAMVALE_TEST_DSN");
        if (dsn.isEmpty()) std::abort();
        m_conexion->open(QStringLiteral("DSN=") + dsn + ';');
        const QString nombre = QStringLiteral("bench_clientes_%1").arg(kClientes);
        platform::db::Recordset hay;
        hay.open(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema='") +
                     nombre + QStringLiteral("' AND table_name='Clientes'"),
                 *m_conexion);
        const bool existe = hay.valueAt(0, 0).toLongLong() > 0;
        hay.close();
        if (!existe) {
            m_conexion->execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS ") + nombre +
                                QStringLiteral(" CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
            m_conexion->execute(QStringLiteral("USE ") + nombre);
            schema::createFamilyDatabase(*m_conexion);
            cargarMySql(*m_conexion);
        } else {
            m_conexion->execute(QStringLiteral("USE ") + nombre);
        }
    }
    void usar() {
        auto &sesion = mMainTramvale::Sesion();
        sesion.ConexionPrincipal = m_conexion;
        sesion.TipoBase = QStringLiteral("MYSQL");
        sesion.NombreDSN = qEnvironmentVariable("TRAMVALE_TEST_DSN");
        sesion.RutaServidor = m_dir.path();
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 1;
        sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
    }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<platform::db::Connection> m_conexion = std::make_shared<platform::db::Connection>();
};

void base() {
    if (qEnvironmentVariable("TRAMVALE_BENCH_BASE") == QLatin1String("mysql")) {
        static BaseMySql b;
        b.usar();
        return;
    }
    static basegrande::Base b(cargar);
    b.usar();
}

double memoriaMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &linea : status.readAll().split('\n'))
        if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').front().toDouble() / 1024;
    return 0;
}

// Each iteration opens the window (OpenSearch up to its grid painted), then times `paso` inside
// it; the window closes itself from the event queue so nothing waits on a user. Without a step the
// opening itself is timed. Counters: `nombre` in ms and the growth of the resident set while the
// window is up, in MB.
template <typename Paso>
void EnVentana(benchmark::State &state, const char *nombre, Paso paso) {
    base();
    frmBuscar2 ventana;
    double total = 0, memoria = 0;
    for (auto _ : state) {
        QElapsedTimer reloj;
        double ms = 0;
        const double antes = memoriaMb();
        QTimer::singleShot(0, &ventana, [&] {
            ventana.DataGrid->viewport()->repaint();
            ms = reloj.nsecsElapsed() / 1e6;
            reloj.start();
            if (paso(ventana)) {
                ventana.DataGrid->viewport()->repaint();
                ms = reloj.nsecsElapsed() / 1e6;
            }
            memoria = std::max(memoria, memoriaMb() - antes);
            ventana.reject();
        });
        QString sql = kBase, retorno = "IdCliente", grande = "Nombre", orden = "Nombre", agrupar, filtrar;
        reloj.start();
        benchmark::DoNotOptimize(ventana.OpenSearch(sql, retorno, grande, orden, agrupar, filtrar, false));
        state.SetIterationTime(ms / 1e3);
        total += ms;
    }
    state.counters[nombre] = total / static_cast<double>(state.iterations());
    state.counters["memoria_mb"] = memoria;
    state.counters["filas"] = kClientes;
}

// What the user waits for between asking for the lookup and seeing its first rows.
void PrimeraVista(benchmark::State &state) {
    EnVentana(state, "primera_vista_ms", [](frmBuscar2 &) { return false; });
}
BENCHMARK(PrimeraVista)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The grid moved to its last row by Ctrl+End, and that row chosen.
void UltimaFila(benchmark::State &state) {
    EnVentana(state, "ultima_fila_ms", [](frmBuscar2 &ventana) {
        QKeyEvent fin(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
        QApplication::sendEvent(ventana.DataGrid, &fin);
        if (ventana.DataGrid->currentIndex().row() != ventana.Modelo().rowCount() - 1 ||
            ventana.Modelo().rowCount() != kClientes)
            std::abort();
        benchmark::DoNotOptimize(ventana.ReturnValue());
        return true;
    });
}
BENCHMARK(UltimaFila)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Enter in the search box: a text on one column or on all of them.
void Buscar(benchmark::State &state) {
    const bool todas = state.range(0) == 1;
    state.SetLabel(todas ? "todas_las_columnas" : "una_columna");
    EnVentana(state, "buscar_ms", [todas](frmBuscar2 &ventana) {
        ventana.chkBuscarPorTodo->setChecked(todas);
        ventana.txtSearch->setText(QStringLiteral("gar"));
        ventana.Buscar();
        return true;
    });
}
BENCHMARK(Buscar)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// Find as you type with a text no row holds: every row of every text column is read.
void BuscarMientrasEscribeSinCoincidencia(benchmark::State &state) {
    EnVentana(state, "buscar_ms", [](frmBuscar2 &ventana) {
        ventana.txtSearch->setText(QStringLiteral("zzz"));
        ventana.BuscarMientrasEscribe();
        return true;
    });
}
BENCHMARK(BuscarMientrasEscribeSinCoincidencia)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A text first held by a row far down the grid's order ("Sosa" names sort last): the database
// numbers the rows up to it.
void BuscarMientrasEscribeCoincidenciaTardia(benchmark::State &state) {
    EnVentana(state, "buscar_ms", [](frmBuscar2 &ventana) {
        ventana.txtSearch->setText(QStringLiteral("sosa"));
        ventana.BuscarMientrasEscribe();
        return true;
    });
}
BENCHMARK(BuscarMientrasEscribeCoincidenciaTardia)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The same text typed a key at a time: the time per key, and of each key ("z" is found in the
// first rows, "zz" nowhere, "zzz" holds a text found nowhere).
void BuscarMientrasEscribeTecleando(benchmark::State &state) {
    const QString texto = QStringLiteral("zzz");
    std::vector<double> porTecla(size_t(texto.size()), 0);
    EnVentana(state, "ms_por_tecla", [&](frmBuscar2 &ventana) {
        for (qsizetype largo = 1; largo <= texto.size(); ++largo) {
            QElapsedTimer reloj;
            reloj.start();
            ventana.txtSearch->setText(texto.left(largo));
            ventana.BuscarMientrasEscribe();
            porTecla[size_t(largo - 1)] += reloj.nsecsElapsed() / 1e6;
        }
        return true;
    });
    state.counters["ms_por_tecla"] = state.counters["ms_por_tecla"] / static_cast<double>(texto.size());
    for (qsizetype largo = 1; largo <= texto.size(); ++largo)
        state.counters[(texto.left(largo) + "_ms").toStdString()] =
            porTecla[size_t(largo - 1)] / static_cast<double>(state.iterations());
}
BENCHMARK(BuscarMientrasEscribeTecleando)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN_CON_VENTANAS()
