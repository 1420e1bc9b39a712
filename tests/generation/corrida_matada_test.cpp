// A generation run killed (SIGKILL) at random points, on SQLite and on the MySQL test server: every
// group is whole or absent afterwards (an order is marked exactly when its invoice is there with
// both lines and its lines delivered), and a later run finishes what was left. The run is a copy of
// this test program (the child test below), started and killed again and again. By default a few
// kills over 40 orders; TRAMVALE_KILLS and TRAMVALE_KILL_PEDIDOS ask for more (30 and 200).
#include "CorridaFixture.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "session/EstadoSesion.h"
#include "support/ValoresDosFilas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <map>

namespace {

using corridatest::CorridaTest;

constexpr int PrimerNroInterno = 700001;
constexpr int PrimerNumero = 7001;
const char *const VariableBase = "TRAMVALE_HIJO_BASE";
const char *const VariableTemporal = "TRAMVALE_HIJO_TEMPORAL";
const char *const VariablePedidos = "TRAMVALE_HIJO_PEDIDOS";

int entero(const char *variable, int porDefecto) {
    bool ok = false;
    const int valor = qEnvironmentVariableIntValue(variable, &ok);
    return ok && valor > 0 ? valor : porDefecto;
}

// The batch of the loaded orders, one invoice of letter A each.
ValoresVentanaPrincipal lote(int pedidos) {
    ValoresVentanaPrincipal v = corridatest::valoresUnaFila();
    testsupport::lotePorNumeros(v, PrimerNumero, pedidos);
    v.ibxVendedor = v.ibxVendedorTag = QStringLiteral("1");
    v.ibxVendedorVisible = true;
    return v;
}

class CorridaMatada : public CorridaTest {
public:
    // Whatever the kills left: each order marked exactly when its one invoice is there, whole, and
    // its lines delivered.
    void revisar(int pedidos) {
        EXPECT_EQ(
            consultar("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno NOT IN (SELECT NroInterno "
                      "FROM Facturas)")
                .toInt(),
            0);
        std::map<QString, QStringList> lineasPorOrigen;  // "P<origin>": each invoice's line count
        for (const QString &f : corridatest::filasTexto(
                 *conexion,
                 "SELECT f.Anterior, (SELECT COUNT(*) FROM Facturas_Articulos a WHERE a.NroInterno = "
                 "f.NroInterno) FROM Facturas f WHERE f.NroInterno > " +
                     QString::number(ultimaFactura)))
            lineasPorOrigen[f.section('|', 0, 0)] << f.section('|', 1);
        std::map<QString, QString> entregadas;
        for (const QString &f : corridatest::filasTexto(
                 *conexion,
                 QStringLiteral("SELECT NroInterno, COUNT(*) FROM Presupuestos_Articulos WHERE "
                                "Entregado = Cantidad AND NroInterno BETWEEN %1 AND %2 GROUP BY NroInterno")
                     .arg(PrimerNroInterno)
                     .arg(PrimerNroInterno + pedidos - 1)))
            entregadas[f.section('|', 0, 0)] = f.section('|', 1);
        const QStringList origenes = corridatest::filasTexto(
            *conexion,
            QStringLiteral("SELECT NroInterno, Siguiente FROM Presupuestos WHERE NroInterno BETWEEN %1 "
                           "AND %2")
                .arg(PrimerNroInterno)
                .arg(PrimerNroInterno + pedidos - 1));
        ASSERT_EQ(origenes.size(), pedidos);
        for (const QString &o : origenes) {
            const QString nro = o.section('|', 0, 0), siguiente = o.section('|', 1);
            const bool marcado = siguiente != QLatin1String("<null>") && !siguiente.isEmpty();
            const QStringList lineas = lineasPorOrigen["P" + nro];
            EXPECT_EQ(lineas, marcado ? QStringList{"2"} : QStringList()) << o.toStdString();
            EXPECT_EQ(entregadas[nro], marcado ? QStringLiteral("2") : QString()) << o.toStdString();
        }
    }
    int pendientes(int pedidos) {
        return consultar(
                   QStringLiteral("SELECT COUNT(*) FROM Presupuestos WHERE NroInterno BETWEEN %1 AND %2 AND "
                                  "(Siguiente IS NULL OR Siguiente = '')")
                       .arg(PrimerNroInterno)
                       .arg(PrimerNroInterno + pedidos - 1))
            .toInt();
    }
    int ultimaFactura = 0;
};

TEST_P(CorridaMatada, EveryGroupIsWholeOrAbsentAfterAKillAtAnyPoint) {
    const int pedidos = entero("TRAMVALE_KILL_PEDIDOS", 40);
    const int muertes = entero("TRAMVALE_KILLS", 3);
    corridatest::cargarPedidos(*conexion, pedidos, PrimerNroInterno, PrimerNumero);
    ultimaFactura = consultar("SELECT MAX(NroInterno) FROM Facturas").toInt();
    const QString textoBase = GetParam() == consultastest::Base::MySql ? baseMySql->databaseText()
                                                                       : dir.file(QStringLiteral("SS.mdb"));
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(VariableBase, textoBase);
    entorno.insert(VariableTemporal, sesion.RutaBaseTemporal);
    entorno.insert(VariablePedidos, QString::number(pedidos));
    const quint32 semilla = QRandomGenerator::global()->generate();
    QRandomGenerator azar(semilla);
    SCOPED_TRACE("semilla " + std::to_string(semilla));
    // A copy of the program runs the batch; with `matar`, it is killed at a random moment once it
    // has written a group.
    const auto hijo = [&](bool matar) {
        const int antes = pendientes(pedidos);
        QProcess proceso;
        proceso.setProcessEnvironment(entorno);
        proceso.setProgram(QCoreApplication::applicationFilePath());
        proceso.setArguments(
            {"--gtest_filter=CorridaHijo.DISABLED_CorreElLote", "--gtest_also_run_disabled_tests"});
        proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso.setStandardOutputFile(QProcess::nullDevice());
        proceso.start();
        EXPECT_TRUE(proceso.waitForStarted());
        if (matar) {
            QElapsedTimer reloj;
            reloj.start();
            while (pendientes(pedidos) == antes && proceso.state() != QProcess::NotRunning &&
                   reloj.elapsed() < 60000)
                QThread::msleep(20);
            if (!proceso.waitForFinished(int(azar.bounded(1, 1500)))) {
                proceso.kill();  // SIGKILL: nothing of the program runs after it
                proceso.waitForFinished();
                return true;
            }
        }
        proceso.waitForFinished(-1);
        EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(proceso.exitCode(), 0);
        return false;
    };
    int matados = 0;
    for (int i = 0; i < muertes && pendientes(pedidos) > 0; ++i) {
        if (hijo(true)) ++matados;
        revisar(pedidos);
        if (HasFatalFailure()) return;
    }
    std::printf("muertes: %d, pendientes tras ellas: %d de %d\n", matados, pendientes(pedidos), pedidos);
    // A run to the end writes what the kills left, each once.
    hijo(false);
    revisar(pedidos);
    EXPECT_EQ(pendientes(pedidos), 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, CorridaMatada,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

// The run the test above kills: the batch over the database its environment names.
TEST(CorridaHijo, DISABLED_CorreElLote) {
    const QString textoBase = qEnvironmentVariable(VariableBase);
    if (textoBase.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    mMainTramvale::ReiniciarSesion();
    auto &sesion = mMainTramvale::Sesion();
    auto conexion = std::make_shared<platform::db::Connection>();
    conexion->open(textoBase);
    if (conexion->dialect() == platform::db::Dialect::MySql) {
        sesion.TipoBase = QStringLiteral("MYSQL");
        sesion.NombreDSN = consultastest::dsnPrueba();
    } else {
        sesion.TipoBase = QStringLiteral("ACCESS");
        sesion.VersionBase = QStringLiteral("2000");
        sesion.RutaServidor = QFileInfo(textoBase).absolutePath();
    }
    sesion.ConexionPrincipal = conexion;
    sesion.EmpresaActual = 1;
    sesion.SucursalActual = 1;
    sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
    sesion.ArmarFiltroEmpresa();
    sesion.ArmarFiltroEmpresaSucursal();
    sesion.RutaBaseTemporal = qEnvironmentVariable(VariableTemporal);
    sesion.PasswordBase = QStringLiteral("clave");
    platform::Clock::setFixed(QDateTime(QDate(2026, 11, 30), QTime(10, 0)));
    platform::ScriptedDialogService dialogos;
    // Go on after any failed group; no printing at the end.
    dialogos.onShown([&dialogos](const platform::ScriptedDialogService::Shown &m) {
        if (m.style & platform::MsgStyle::YesNo)
            dialogos.answer(m.text.contains(CorridaGeneracion::PreguntaSeguirConGrupos)
                                ? platform::MsgAnswer::Yes
                                : platform::MsgAnswer::No);
    });
    corridatest::VentanaFalsa ventana;
    CorridaGeneracion::GenerarComprobantes(lote(entero(VariablePedidos, 40)), ventana);
    EXPECT_TRUE(dialogos.texts().filter(CorridaGeneracion::MensajeGrupoNoGenerado).isEmpty())
        << dialogos.texts().join('\n').toStdString();
    mMainTramvale::ReiniciarSesion();
}

}  // namespace
