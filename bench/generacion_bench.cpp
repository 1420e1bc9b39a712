// The generation run's one-row path over 1,000 pending orders of 10 lines, one invoice per order:
// on a Jet file, and on the MySQL test server when TRAMVALE_TEST_DSN names it.
#include "data/SchemaInstaller.h"
#include "demo/DemoData.h"
#include "generation/CorridaGeneracion.h"
#include "generation/LoteGrupos.h"
#include "platform/db/Connection.h"
#include "platform/db/PageCacheLimit.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "session/EstadoSesion.h"
#include "support/EstiloMensaje.h"
#include "support/InsercionEnLotes.h"
#include "support/ValoresDosFilas.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <QDateTime>
#include <QTemporaryDir>

namespace {

// TRAMVALE_BENCH_PEDIDOS asks for another count (10000: whether the cost per voucher stays flat).
const int Pedidos = [] {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TRAMVALE_BENCH_PEDIDOS", &ok);
    return ok && n > 0 ? n : 1000;
}();
constexpr int LineasPorPedido = 10;
constexpr int PrimerNroInterno = 500001;
constexpr int PrimerNumero = 5001;

class VentanaQuieta : public VentanaGeneracion {
public:
    void LimpiarPantalla() override {}
    QString letraSegunCliente(std::int32_t) override { return QString(); }
    void EstablecerItemsPorComprobante(const QString &) override {}
};

void cargar(platform::db::Connection &c) {
    demo::cargarDatosFamilia(c);
    c.beginTrans();
    for (int p = 0; p < Pedidos; ++p) {
        const int nro = PrimerNroInterno + p;
        c.execute(QStringLiteral(
                      "INSERT INTO Presupuestos (NroInterno, Empresa, Sucursal, Tipo, Letra, Boca, Numero, "
                      "Fecha, IdCliente, IdVendedor, IdLista, IVA_Tipo, IdEstado, Anulada, Siguiente) VALUES "
                      "(%1, 1, 2, 13, 'X', 1, %2, DATEVALUE('20/11/2026'), 1, 1, 1, 0, 1, 'N', '')")
                      .arg(nro)
                      .arg(PrimerNumero + p));
        for (int l = 0; l < LineasPorPedido; ++l)
            c.execute(
                QStringLiteral("INSERT INTO Presupuestos_Articulos (NroInterno, IdProducto, IdCombinacion, "
                               "Cantidad, PRECIO, Alic_IVA, Entregado) VALUES (%1, %2, 0, %3, 100, 21, 0)")
                    .arg(nro)
                    .arg(1 + l % 6)
                    .arg(1 + l));
    }
    c.commitTrans();
}

// One customer's month in one group: 12,000 orders of 3 lines (products 1 to 3 by 1 to 3 units).
constexpr int PedidosDelMes = 12000;
constexpr int LineasDelMes = 3;

void cargarMes(platform::db::Connection &c) {
    demo::cargarDatosFamilia(c);
    testsupport::cargarPedidosEnLotes(c, PedidosDelMes, LineasDelMes, PrimerNroInterno, PrimerNumero);
}

class Base {
public:
    explicit Base(bool mySql, void (*cargarPedidos)(platform::db::Connection &) = cargar) : m_mySql(mySql) {
        mMainTramvale::ReiniciarSesion();
        auto &s = mMainTramvale::Sesion();
        m_conexion = std::make_shared<platform::db::Connection>();
        if (mySql) {
            const QString dsn = qEnvironmentVariable("TRAMVALE_TEST_DSN");
            m_conexion->open(QStringLiteral("DSN=") + dsn + ';');
            m_conexion->execute("DROP DATABASE IF EXISTS bench_generacion");
            m_conexion->execute(
                "CREATE DATABASE bench_generacion CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
            m_conexion->execute("USE bench_generacion");
            s.TipoBase = QStringLiteral("MYSQL");
            s.NombreDSN = dsn;
        } else {
            schema::createJetDatabase(*m_conexion, m_dir.filePath("SS.mdb"));
            s.TipoBase = QStringLiteral("ACCESS");
            s.VersionBase = QStringLiteral("2000");
        }
        schema::createFamilyDatabase(*m_conexion);
        {
            // The orders' loading keeps few pages in memory: the peak measured is the run's.
            platform::db::PageCacheLimit paginas(*m_conexion, 2048);
            cargarPedidos(*m_conexion);
        }
        s.ConexionPrincipal = m_conexion;
        s.FormatoGeneral = QStringLiteral("##########,##0.00");
        s.ArmarFiltroEmpresa();
        s.ArmarFiltroEmpresaSucursal();
        s.RutaBaseTemporal = m_dir.filePath("Temporal.mdb");
        schema::createTemporalTemplate(s.RutaBaseTemporal);
        qputenv("TRAMVALE_HOME", m_dir.path().toLocal8Bit());
        platform::Clock::setFixed(QDateTime(QDate(2026, 11, 30), QTime(10, 0)));
    }
    ~Base() {
        if (m_mySql) m_conexion->execute("DROP DATABASE IF EXISTS bench_generacion");
        mMainTramvale::ReiniciarSesion();
        platform::Clock::reset();
    }
    // The statements the server has answered so far, from every connection (MySQL only; 0 else).
    std::int64_t preguntas() {
        if (!m_mySql) return 0;
        const auto r = m_conexion->driver().query(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Questions'"));
        return r.rows.empty() ? 0 : r.rows.front().at(1).toLongLong();
    }
    // The orders pending again.
    void reponer() {
        // As the loading: the pages these updates touch are not the run's memory.
        platform::db::PageCacheLimit paginas(*m_conexion, 2048);
        m_conexion->execute(
            QStringLiteral("UPDATE Presupuestos SET Siguiente = '', IdEstado = 1 WHERE NroInterno >= %1")
                .arg(PrimerNroInterno));
        m_conexion->execute(
            QStringLiteral("UPDATE Presupuestos_Articulos SET Entregado = 0 WHERE NroInterno >= %1")
                .arg(PrimerNroInterno));
    }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<platform::db::Connection> m_conexion;
    bool m_mySql;
};

ValoresVentanaPrincipal valores() {
    ValoresVentanaPrincipal v;
    v.cboEmpresa = 1;
    v.cboSucursal = 2;
    v.cboTipoComp = 13;
    testsupport::lotePorNumeros(v, PrimerNumero, Pedidos);
    v.FiltroSeleccionGlobal[0] = "1";
    v.ibxFecha = "30/11/26";
    v.ibxItemsPorComrpobante = "0";
    v.ibxAgruparLenCod = "0";
    v.cboTipoDestino = {1, -1};
    v.cboDestinoEmp = {1, -1};
    v.cboDestinoSuc = {2, -1};
    v.ibxDestinoLetra = {"A", ""};
    v.ibxDestinoBoca = {"1", ""};
    v.ibxItemsPorCom = {"30", ""};
    v.cboMediodePago = {0, -1};
    v.chkUnComprobante = true;
    v.optGenerar = true;
    return v;
}

// A message that asks nothing goes as a window would once seen: the run shows each voucher's list,
// and a log of ten thousand of them would be the bench's memory, not the run's.
class DialogosSinRegistro : public platform::ScriptedDialogService {
public:
    int messageBox(const QString &text, int style, const QString &title) override {
        if (testsupport::botonesDe(style) == platform::MsgStyle::OkOnly) return platform::MsgAnswer::Ok;
        return ScriptedDialogService::messageBox(text, style, title);
    }
};

// The process's peak resident memory so far, in MB.
double picoMemoria() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return double(uso.ru_maxrss) / 1024.0;
}

// The run over the orders made pending again, once per iteration; the vouchers written are the items.
void correr(benchmark::State &state, Base &base, const ValoresVentanaPrincipal &v, std::size_t esperados) {
    // TRAMVALE_BENCH_PLAZO_LOTE_MS: the time a batch stays open. Under callgrind the clock runs as if
    // the run were 50 times slower; a long period closes batches at 50 groups there as in a real run.
    LoteGrupos::EstablecerPlazo(qEnvironmentVariableIntValue("TRAMVALE_BENCH_PLAZO_LOTE_MS"));
    DialogosSinRegistro dialogos;
    VentanaQuieta ventana;
    std::int64_t preguntas = 0;
    // Whether memory grows with the run: the peak the orders' loading left, and the peak after.
    state.counters["memoria_antes_mb"] = picoMemoria();
    for (auto _ : state) {
        state.PauseTiming();
        base.reponer();
        dialogos.clear();
        dialogos.answer(platform::MsgAnswer::No);  // no printing
        const std::int64_t antes = base.preguntas();
        state.ResumeTiming();
        CorridaGeneracion::GenerarComprobantes(v, ventana);
        state.PauseTiming();
        if (antes > 0) preguntas += base.preguntas() - antes - 1;  // less the read of the counter itself
        state.ResumeTiming();
        if (CorridaGeneracion::NroInternosGenerados().size() != esperados + 1)
            state.SkipWithError("no se escribieron todos los comprobantes");
    }
    state.counters["memoria_pico_mb"] = picoMemoria();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(esperados));
    // The statements (round trips) the server answered per voucher written, on MySQL.
    state.counters["sentencias_por_comprobante"] =
        double(preguntas) / double(state.iterations() * static_cast<std::int64_t>(esperados));
}

void BM_MilPedidosDeDiezLineasPorLaFilaUnica(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && qEnvironmentVariableIsEmpty("TRAMVALE_TEST_DSN")) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    Base base(mySql);
    const ValoresVentanaPrincipal v = valores();
    correr(state, base, v, Pedidos);
}
BENCHMARK(BM_MilPedidosDeDiezLineasPorLaFilaUnica)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The same orders through both destination rows, A and X: ">" / "<" gives two vouchers per order;
// "=" of category M with "Usar Comodin" also a difference voucher for the orders' odd quantities.
void BM_MilPedidosDeDiezLineasPorDosFilas(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    const bool categoriaM = state.range(1) == 1;
    if (mySql && qEnvironmentVariableIsEmpty("TRAMVALE_TEST_DSN")) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    Base base(mySql);
    ValoresVentanaPrincipal v = valores();
    testsupport::dosFilas(v);
    v.cboDiferencia = categoriaM ? std::array<QString, 2>{"=", "="} : std::array<QString, 2>{">", "<"};
    v.ibxLetraTic = categoriaM ? "M" : "";
    v.Chkusarcomo = categoriaM;
    const std::size_t esperados = categoriaM ? 3 * Pedidos : 2 * Pedidos;
    correr(state, base, v, esperados);
}
BENCHMARK(BM_MilPedidosDeDiezLineasPorDosFilas)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// One customer's month of orders in one run: a single group of 36,000 lines, cut into vouchers of
// 30 lines (1,200 vouchers).
void BM_UnGrupoDeDoceMilPedidosDeTresLineas(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && qEnvironmentVariableIsEmpty("TRAMVALE_TEST_DSN")) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    Base base(mySql, cargarMes);
    ValoresVentanaPrincipal v = valores();
    testsupport::lotePorNumeros(v, PrimerNumero, PedidosDelMes);
    v.chkUnoDeCada = false;  // one group: the customer's
    correr(state, base, v, PedidosDelMes * LineasDelMes / 30);
}
BENCHMARK(BM_UnGrupoDeDoceMilPedidosDeTresLineas)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
