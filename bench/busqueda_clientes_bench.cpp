// The lookup window over the customers of a real-size family database (1,000,000 by default;
// TRAMVALE_BENCH_CLIENTES sets another count): the window's first view, the grid's last row, a
// search typed in the window and a find as you type that matches nothing (it reads every row).
// The memory counters are the growth of the resident set while the window is up. SentenciaLlana
// times each search beside the plain statement that answers it, run straight on the database as its
// own shell would, and gives their ratio.
// On the Jet file by default; with TRAMVALE_BENCH_BASE=mysql on the MySQL server named by
// TRAMVALE_TEST_DSN, the same rows in a database of its own that later runs reuse.
#include "BaseGrande.h"
#include "MainConVentanas.h"
#include "controls/frmBuscar2.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"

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
#include <algorithm>
#include <array>
#include <cstdio>
#include <numeric>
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
    platform::db::Connection &conexion() { return *m_conexion; }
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

bool enMySql() {
    return qEnvironmentVariable("TRAMVALE_BENCH_BASE") == QLatin1String("mysql");
}

BaseMySql &baseMySql() {
    static BaseMySql b;
    return b;
}

basegrande::Base &baseJet() {
    static basegrande::Base b(cargar);
    return b;
}

void base() {
    if (enMySql())
        baseMySql().usar();
    else
        baseJet().usar();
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

// The plain statement of a search, run straight on the database as its own shell runs it: SQLite
// with its own LIKE and its default page cache, the server through a connection of its own. Its
// time is that of the quicker of two plans: the database's own, and the table read in its stored
// order (a walk along the name index that reads every row out of place can take minutes on the
// server); the database's own plan stops once it is the slower.
class Llana {
public:
    Llana() {
        if (enMySql()) {
            m_servidor.open(QStringLiteral("DSN=") + qEnvironmentVariable("TRAMVALE_TEST_DSN") +
                            QStringLiteral(";DATABASE=bench_clientes_%1;").arg(kClientes));
        } else if (sqlite3_open_v2(baseJet().archivo(QStringLiteral("SS.mdb")).toUtf8().constData(),
                                   &m_archivo, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            std::abort();
        }
    }
    ~Llana() { sqlite3_close(m_archivo); }

    // `sql` reads Clientes after "FROM Clientes": the milliseconds of its quicker plan.
    double ms(const QString &sql) {
        const QString guardada = enMySql() ? QStringLiteral("FROM Clientes USE INDEX ()")
                                           : QStringLiteral("FROM Clientes NOT INDEXED");
        const double enOrden = leer(QString(sql).replace(QStringLiteral("FROM Clientes"), guardada), 0);
        const double propio = leer(sql, enOrden);
        return std::min(enOrden, propio);
    }

private:
    // Milliseconds to read every row; past `tope` ms (none when 0) it stops and gives more than that.
    double leer(const QString &sql, double tope) {
        QElapsedTimer reloj;
        reloj.start();
        if (!m_archivo) {
            // The session's bound, set around the statement alone and taken off after it.
            const auto limite = [&](double segundos) {
                m_servidor.execute(QStringLiteral("SET SESSION max_statement_time = %1").arg(segundos));
            };
            limite(tope > 0 ? tope / 1e3 + 0.01 : 0);
            reloj.start();
            double ms = 0;
            try {
                benchmark::DoNotOptimize(m_servidor.driver().queryStored(sql));
                ms = reloj.nsecsElapsed() / 1e6;
            } catch (const platform::VbError &error) {
                if (tope <= 0) {
                    std::fprintf(stderr, "%s\n%s\n", qPrintable(error.description()), qPrintable(sql));
                    std::abort();
                }
                ms = std::max(tope, reloj.nsecsElapsed() / 1e6);
            }
            limite(0);
            return ms;
        }
        struct Plazo {
            QElapsedTimer *reloj;
            double tope;
        } plazo{&reloj, tope};
        sqlite3_progress_handler(
            m_archivo, tope > 0 ? 1000 : 0,
            [](void *p) {
                const auto *plazo = static_cast<Plazo *>(p);
                return plazo->reloj->nsecsElapsed() / 1e6 > plazo->tope ? 1 : 0;
            },
            &plazo);
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_archivo, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            std::abort();
        int paso = SQLITE_ROW;
        while ((paso = sqlite3_step(st)) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_progress_handler(m_archivo, 0, nullptr, nullptr);
        if (paso != SQLITE_DONE && !(paso == SQLITE_INTERRUPT && tope > 0)) std::abort();
        return reloj.nsecsElapsed() / 1e6;
    }

    sqlite3 *m_archivo = nullptr;
    platform::db::Connection m_servidor;
};

double cargaDeLaMaquina() {
    QFile carga(QStringLiteral("/proc/loadavg"));
    return carga.open(QIODevice::ReadOnly) ? carga.readAll().split(' ').front().toDouble() : 0;
}

// The window opened and `antes` done, both left out of the time; then the milliseconds of `paso`
// up to the grid painted again.
template <typename Antes, typename Paso>
double msEnVentana(Antes antes, Paso paso) {
    frmBuscar2 ventana;
    double ms = 0;
    QTimer::singleShot(0, &ventana, [&] {
        antes(ventana);
        QElapsedTimer reloj;
        reloj.start();
        paso(ventana);
        ventana.DataGrid->viewport()->repaint();
        ms = reloj.nsecsElapsed() / 1e6;
        ventana.reject();
    });
    QString sql = kBase, retorno = "IdCliente", grande = "Nombre", orden = "Nombre", agrupar, filtrar;
    benchmark::DoNotOptimize(ventana.OpenSearch(sql, retorno, grande, orden, agrupar, filtrar, false));
    return ms;
}

enum class Clase { TodasLasColumnas, UnaColumna, MientrasEscribe };
struct Busqueda {
    const char *nombre;
    Clase clase;
    const char *texto;
    const char *tecleadoAntes;  // find as you type: the text typed before this key
};
constexpr Busqueda kBusquedas[] = {
    {"todas_las_columnas gar", Clase::TodasLasColumnas, "gar", ""},
    {"una_columna gar", Clase::UnaColumna, "gar", ""},
    {"mientras_escribe z (primera tecla)", Clase::MientrasEscribe, "z", ""},
    {"mientras_escribe zz (segunda tecla)", Clase::MientrasEscribe, "zz", "z"},
    {"mientras_escribe zzz (ninguna)", Clase::MientrasEscribe, "zzz", ""},
    {"mientras_escribe sosa (tardia)", Clase::MientrasEscribe, "sosa", ""},
};

// The plain statement of each search, the one statement that gives what the program shows: a
// search's first window in the grid's order; for find as you type, the first row, in the grid's
// order, of the first column (in the grid's order of columns) in which some row holds the text.
QString sentenciaLlana(const Busqueda &busqueda) {
    const QString texto = QString::fromUtf8(busqueda.texto);
    const auto like = [&](const char *columna) {
        return QString::fromUtf8(columna) + " LIKE '%" + texto + "%'";
    };
    QStringList alguna, primera;
    int numero = 0;
    for (const char *columna : {"Numero", "Nombre", "CUIT", "Domicilio", "Localidad", "TELEFONO"}) {
        alguna << like(columna);
        primera << " WHEN " + like(columna) + " THEN " + QString::number(++numero);
    }
    switch (busqueda.clase) {
        case Clase::TodasLasColumnas:
            return kBase + " AND (" + alguna.join(" OR ") + ") ORDER BY Nombre LIMIT 200";
        case Clase::UnaColumna:
            return kBase + " AND " + like("Nombre") + " ORDER BY Nombre LIMIT 200";
        case Clase::MientrasEscribe:
            break;
    }
    return "SELECT IdCliente FROM Clientes WHERE Empresa=1 AND (" + alguna.join(" OR ") + ") ORDER BY CASE" +
           primera.join(QString()) + " END, Nombre, IdCliente LIMIT 1";
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Each search and its plain statement, one after the other, TRAMVALE_BENCH_VUELTAS times (5 by
// default), the one that goes first changing each time: the program's and the plain statement's
// median times, and the least, median and greatest ratio of the two. The machine's load (1-minute
// average) at the start and at the end.
void SentenciaLlana(benchmark::State &state) {
    const Busqueda &busqueda = kBusquedas[state.range(0)];
    state.SetLabel(busqueda.nombre);
    base();
    Llana llana;
    const QString sql = sentenciaLlana(busqueda);
    const int vueltas = std::max(1, qEnvironmentVariableIntValue("TRAMVALE_BENCH_VUELTAS") > 0
                                        ? qEnvironmentVariableIntValue("TRAMVALE_BENCH_VUELTAS")
                                        : 5);
    const auto programa = [&] {
        const QString antes = QString::fromUtf8(busqueda.tecleadoAntes);
        const QString texto = QString::fromUtf8(busqueda.texto);
        return msEnVentana(
            [&](frmBuscar2 &v) {
                v.chkBuscarPorTodo->setChecked(busqueda.clase != Clase::UnaColumna);
                if (!antes.isEmpty()) {
                    v.txtSearch->setText(antes);
                    v.BuscarMientrasEscribe();
                }
            },
            [&](frmBuscar2 &v) {
                v.txtSearch->setText(texto);
                if (busqueda.clase == Clase::MientrasEscribe)
                    v.BuscarMientrasEscribe();
                else
                    v.Buscar();
            });
    };
    std::vector<double> tiempos, llanos, razones;
    const double cargaAntes = cargaDeLaMaquina();
    for (auto _ : state) {
        for (int vuelta = 0; vuelta < vueltas; ++vuelta) {
            double p = 0, l = 0;
            if (vuelta % 2 == 0) {
                p = programa();
                l = llana.ms(sql);
            } else {
                l = llana.ms(sql);
                p = programa();
            }
            tiempos.push_back(p);
            llanos.push_back(l);
            razones.push_back(p / std::max(l, 1e-3));
        }
        state.SetIterationTime(std::accumulate(tiempos.begin(), tiempos.end(), 0.0) / 1e3);
    }
    state.counters["programa_ms"] = mediana(tiempos);
    state.counters["llana_ms"] = mediana(llanos);
    state.counters["razon_min"] = *std::min_element(razones.begin(), razones.end());
    state.counters["razon_mediana"] = mediana(razones);
    state.counters["razon_max"] = *std::max_element(razones.begin(), razones.end());
    state.counters["carga_antes"] = cargaAntes;
    state.counters["carga_despues"] = cargaDeLaMaquina();
    std::printf("%-38s programa %9.1f ms  llana %9.1f ms  razon min %.2f mediana %.2f max %.2f\n",
                busqueda.nombre, mediana(tiempos), mediana(llanos), state.counters["razon_min"].value,
                state.counters["razon_mediana"].value, state.counters["razon_max"].value);
    std::fflush(stdout);
}
BENCHMARK(SentenciaLlana)
    ->DenseRange(0, int(std::size(kBusquedas)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN_CON_VENTANAS()
