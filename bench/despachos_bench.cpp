// The dispatch allocation of one save: 1,000 lines of a product that entered in 200 dispatches,
// among 100,000 detail rows and 300,000 exits of other products; and the exits of one output
// voucher of 20 grid rows. On a Jet file, and on the MySQL test server when TRAMVALE_TEST_DSN
// names it (a smaller database there: the rows go over the wire).
#include "data/SchemaInstaller.h"
#include "data/clsObjetoDB.h"
#include "dispatches/clsDespachos.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "session/EstadoSesion.h"

#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace {

using platform::Currency;

constexpr int Despachos = 200;
constexpr int UnidadesPorDespacho = 10;
constexpr int Lineas = 1000;
constexpr int CantidadPorLinea = 2;  // the 1,000 lines take the 2,000 units, the last from the newest

struct Volumen {
    int detallesAjenos;
    int salidasAjenas;
};

// Rows in batches of multi-row INSERTs, which both engines take.
void insertarEnLotes(platform::db::Connection &c, const QString &cabecera, int n,
                     const std::function<QString(int)> &fila) {
    constexpr int Lote = 500;
    for (int desde = 0; desde < n; desde += Lote) {
        QStringList filas;
        for (int i = desde; i < std::min(n, desde + Lote); ++i) filas << fila(i);
        c.execute(cabecera + filas.join(','));
    }
}

void cargar(platform::db::Connection &c, const Volumen &v) {
    c.beginTrans();
    c.execute("INSERT INTO Impuestos (Numero, Alicuota, IVA) VALUES ('1', 21, 'G')");
    c.execute(
        "INSERT INTO Productos (IdProducto, Empresa, Numero, ManejaDespachos) VALUES (7, 1, 'HER001', 'S')");
    c.execute(
        "INSERT INTO ProductosCombinacionesCabecera (IdProducto, IdCombinacion, IVAVentas) VALUES (7, 0, "
        "'1')");
    // The product's dispatches, oldest first by date, and as many others of other products.
    insertarEnLotes(
        c, "INSERT INTO DespachosEncabezado (IdDespacho, Numero, Fecha, Origen, Empresa, Sucursal) VALUES ",
        2 * Despachos, [](int i) {
            return QStringLiteral("(%1, 'D%1', DateValue('%2/%3/2025'), 1, 1, 1)")
                .arg(i + 1)
                .arg(1 + i % 28, 2, 10, QChar('0'))
                .arg(1 + (i / 28) % 12, 2, 10, QChar('0'));
        });
    insertarEnLotes(c,
                    "INSERT INTO DespachosDetalle (IdDespachoDetalle, IdDespachoEncabezado, IdProducto, "
                    "IdCombinacion, Cantidad, OrigenProducto) VALUES ",
                    Despachos, [](int i) {
                        return QStringLiteral("(%1, %1, 7, 0, %2, 1)").arg(i + 1).arg(UnidadesPorDespacho);
                    });
    insertarEnLotes(c,
                    "INSERT INTO DespachosDetalle (IdDespachoDetalle, IdDespachoEncabezado, IdProducto, "
                    "IdCombinacion, Cantidad, OrigenProducto) VALUES ",
                    v.detallesAjenos, [](int i) {
                        return QStringLiteral("(%1, %2, %3, 0, 50, 1)")
                            .arg(Despachos + i + 1)
                            .arg(1 + i % (2 * Despachos))
                            .arg(1000 + i);
                    });
    insertarEnLotes(c,
                    "INSERT INTO DespachosSalidas (IdDespachoSalida, IdDespachos, IdProducto, IdCombinacion, "
                    "IdFacturaSalida, Cantidad, OnEdit) VALUES ",
                    v.salidasAjenas, [&v](int i) {
                        return QStringLiteral("(%1, %2, %3, 0, %4, 1, 'S')")
                            .arg(i + 1)
                            .arg(1 + i % (2 * Despachos))
                            .arg(1000 + i % std::max(1, v.detallesAjenos))
                            .arg(1 + i / 5);
                    });
    c.execute("INSERT INTO xEstados (Tabla, Estado, Valor) VALUES ('Despachos_Origen', 1, 'China')");
    c.execute("INSERT INTO Opciones (Empresa, Sucursal) VALUES (1, 1)");
    c.commitTrans();
}

// A session on a scratch family database of either kind, with its temporary database.
class Base {
public:
    explicit Base(bool mySql) {
        mMainTramvale::ReiniciarSesion();
        mMainTramvale::EstadoSesion &s = mMainTramvale::Sesion();
        m_conexion = std::make_shared<platform::db::Connection>();
        if (mySql) {
            const QString dsn = qEnvironmentVariable("TRAMVALE_TEST_DSN");
            m_conexion->open(QStringLiteral("DSN=") + dsn + ';');
            m_conexion->execute("DROP DATABASE IF EXISTS bench_despachos");
            m_conexion->execute(
                "CREATE DATABASE bench_despachos CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci");
            m_conexion->execute("USE bench_despachos");
            s.TipoBase = QStringLiteral("MYSQL");
            s.NombreDSN = dsn;
        } else {
            schema::createJetDatabase(*m_conexion, m_dir.filePath("SS.mdb"));
            s.TipoBase = QStringLiteral("ACCESS");
        }
        schema::createFamilyDatabase(*m_conexion);
        cargar(*m_conexion, mySql ? Volumen{20000, 60000} : Volumen{100000, 300000});
        s.ConexionPrincipal = m_conexion;
        s.EmpresaActual = 1;
        s.SucursalActual = 1;
        s.RutaBaseTemporal = m_dir.filePath("Temporal.mdb");
        schema::createTemporalTemplate(s.RutaBaseTemporal);
        m_mySql = mySql;
    }
    ~Base() {
        if (m_mySql) m_conexion->execute("DROP DATABASE IF EXISTS bench_despachos");
        mMainTramvale::ReiniciarSesion();
    }

private:
    QTemporaryDir m_dir;
    std::shared_ptr<platform::db::Connection> m_conexion;
    bool m_mySql = false;
};

bool hayServidor() {
    return !qEnvironmentVariableIsEmpty("TRAMVALE_TEST_DSN");
}

void BM_Asignar1000LineasSobre200Despachos(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    Base base(mySql);
    platform::ScriptedDialogService dialogos;
    for (auto _ : state) {
        clsDespachos despachos;
        despachos.VaciarCrearGrillaDespachosTemporal();
        for (int i = 0; i < Lineas; ++i)
            if (!despachos.CargarProductoAGrillaPEPS(1, 7, 0, Currency(CantidadPorLinea), "Martillo",
                                                     Currency(100), Currency(0)))
                state.SkipWithError("una línea quedó sin despacho");
    }
    state.SetItemsProcessed(state.iterations() * Lineas);
}
BENCHMARK(BM_Asignar1000LineasSobre200Despachos)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_SalidasDeUnComprobanteDe20Renglones(benchmark::State &state) {
    const bool mySql = state.range(0) == 1;
    if (mySql && !hayServidor()) {
        state.SkipWithError("TRAMVALE_TEST_DSN no definido");
        return;
    }
    Base base(mySql);
    platform::ScriptedDialogService dialogos;
    clsDespachos despachos;
    despachos.VaciarCrearGrillaDespachosTemporal();
    for (int i = 1; i <= 20; ++i) {
        despachos.CargarProductoAGrillaPEPS(1, 7, 0, Currency(3), "Martillo", Currency(100), Currency(0));
        despachos.LeerRenglonGrilla(i, 500000);
    }
    const QDateTime fecha(QDate(2026, 11, 20), QTime(0, 0));
    for (auto _ : state) {
        ObjetoDB().BeginTrans();
        if (!despachos.CrearDespachoSalida(fecha, 500000, false)) state.SkipWithError("salida no registrada");
        ObjetoDB().RollbackTrans();
    }
}
BENCHMARK(BM_SalidasDeUnComprobanteDe20Renglones)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
