// A generation run killed (SIGKILL) on SQLite and on the MySQL test server, each time after a random
// number of the vouchers it announced (the writer's list, which the run shows only once the batch
// holding them is committed): every announced voucher is there, every group is whole or absent (an
// order is marked exactly when its invoice is there with both lines, its lines delivered, its cash
// or current-account movement and its stock exit written), and a later run finishes what was left.
// The run is a copy of this test program (the child test below), started and killed again and
// again; every start meant to be killed is killed while it still runs. By default three kills over
// 60 orders; TRAMVALE_KILLS and TRAMVALE_KILL_PEDIDOS ask for more (30 and 200).
#include "CorridaFixture.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/ScriptedDialogService.h"
#include "platform/runtime/Clock.h"
#include "session/EstadoSesion.h"
#include "support/EstiloMensaje.h"
#include "support/ValoresDosFilas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cstdio>
#include <map>
#include <set>

namespace {

using corridatest::CorridaTest;

constexpr int PrimerNroInterno = 700001;
constexpr int PrimerNumero = 7001;
const char *const VariableBase = "TRAMVALE_HIJO_BASE";
const char *const VariableTemporal = "TRAMVALE_HIJO_TEMPORAL";
const char *const VariablePedidos = "TRAMVALE_HIJO_PEDIDOS";
const char *const VariableCondicion = "TRAMVALE_HIJO_CONDICION";
// What the child writes on its standard output for each voucher the run showed as generated.
const QString Anuncio = QStringLiteral("generado ");

int entero(const char *variable, int porDefecto) {
    bool ok = false;
    const int valor = qEnvironmentVariableIntValue(variable, &ok);
    return ok && valor > 0 ? valor : porDefecto;
}

// The batch of the loaded orders, one invoice of letter A each, cash or on current account, each
// with its stock exit.
ValoresVentanaPrincipal lote(int pedidos, int condicion) {
    ValoresVentanaPrincipal v = corridatest::valoresUnaFila();
    testsupport::lotePorNumeros(v, PrimerNumero, pedidos);
    v.ibxVendedor = v.ibxVendedorTag = QStringLiteral("1");
    v.ibxVendedorVisible = true;
    v.cboMediodePago[0] = condicion;
    v.chkGenerarSalida = true;
    return v;
}

class CorridaMatada : public CorridaTest {
public:
    QStringList filas(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }
    QString desdeLaCorrida() const { return QStringLiteral(" > %1").arg(ultimaFactura); }

    // Whatever the kills left: each order marked exactly when its one invoice is there, whole, with
    // its movement, and its lines delivered; one stock exit of two lines per invoice; no movement
    // of a voucher that is not there.
    void revisar(int pedidos) {
        EXPECT_EQ(filas("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno NOT IN (SELECT NroInterno "
                        "FROM Facturas)"),
                  QStringList{"0"});
        for (const char *tabla : {"Caja", "CtaCte"})
            EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IdFactura").arg(tabla) +
                            desdeLaCorrida() + " AND IdFactura NOT IN (SELECT NroInterno FROM Facturas)"),
                      QStringList{"0"})
                << tabla;
        std::map<QString, QStringList> porOrigen;  // "P<origin>": each invoice as lines|condition|movements
        for (const QString &f :
             filas("SELECT f.Anterior, (SELECT COUNT(*) FROM Facturas_Articulos a WHERE a.NroInterno = "
                   "f.NroInterno), f.condicion, (SELECT COUNT(*) FROM Caja c WHERE c.IdFactura = "
                   "f.NroInterno), (SELECT COUNT(*) FROM CtaCte m WHERE m.IdFactura = f.NroInterno) FROM "
                   "Facturas f WHERE f.Tipo = 1 AND f.NroInterno" +
                   desdeLaCorrida())) {
            const QStringList c = f.split('|');
            const bool contado = c[2] == QLatin1String("0");
            porOrigen[c[0]] << c[1] + (contado ? (c[3] == "1" && c[4] == "0" ? " contado" : " caja mal")
                                               : (c[3] == "0" && c[4] != "0" ? " cta cte" : " cta cte mal"));
        }
        std::map<QString, QString> entregadas;
        for (const QString &f :
             filas(QStringLiteral("SELECT NroInterno, COUNT(*) FROM Presupuestos_Articulos "
                                  "WHERE Entregado = Cantidad AND NroInterno BETWEEN %1 AND "
                                  "%2 GROUP BY NroInterno")
                       .arg(PrimerNroInterno)
                       .arg(PrimerNroInterno + pedidos - 1)))
            entregadas[f.section('|', 0, 0)] = f.section('|', 1);
        const QStringList origenes =
            filas(QStringLiteral("SELECT NroInterno, Siguiente FROM Presupuestos WHERE NroInterno BETWEEN %1 "
                                 "AND %2")
                      .arg(PrimerNroInterno)
                      .arg(PrimerNroInterno + pedidos - 1));
        ASSERT_EQ(origenes.size(), pedidos);
        int marcados = 0;
        for (const QString &o : origenes) {
            const QString nro = o.section('|', 0, 0), siguiente = o.section('|', 1);
            const bool marcado = siguiente != QLatin1String("<null>") && !siguiente.isEmpty();
            marcados += marcado ? 1 : 0;
            const QStringList facturas = porOrigen["P" + nro];
            if (marcado) {
                ASSERT_EQ(facturas.size(), 1) << o.toStdString();
                EXPECT_TRUE(facturas[0] == "2 contado" || facturas[0] == "2 cta cte")
                    << facturas[0].toStdString();
            } else {
                EXPECT_EQ(facturas, QStringList()) << o.toStdString();
            }
            EXPECT_EQ(entregadas[nro], marcado ? QStringLiteral("2") : QString()) << o.toStdString();
        }
        EXPECT_EQ(
            filas("SELECT COUNT(*) FROM Facturas f WHERE f.Tipo = 5 AND f.NroInterno" + desdeLaCorrida() +
                  " AND (SELECT COUNT(*) FROM Facturas_Articulos a WHERE a.NroInterno = f.NroInterno) = 2"),
            QStringList{QString::number(marcados)});
        EXPECT_EQ(filas("SELECT COUNT(*) FROM Facturas WHERE Tipo = 5 AND NroInterno" + desdeLaCorrida()),
                  QStringList{QString::number(marcados)});
    }
    // Every voucher a child announced is there, with its two lines.
    void anunciadosEscritos(const std::set<QString> &anunciados) {
        static const QRegularExpression forma(QStringLiteral("^([A-Z])-(\\d{4}) - (\\d{8})$"));
        for (const QString &a : anunciados) {
            const auto m = forma.match(a);
            ASSERT_TRUE(m.hasMatch()) << a.toStdString();
            EXPECT_EQ(
                filas(QStringLiteral("SELECT COUNT(*) FROM Facturas f WHERE f.Tipo = 1 AND f.Letra = '%1' "
                                     "AND f.Boca = %2 AND f.Numero = %3 AND (SELECT COUNT(*) FROM "
                                     "Facturas_Articulos a WHERE a.NroInterno = f.NroInterno) = 2")
                          .arg(m.captured(1))
                          .arg(m.captured(2).toInt())
                          .arg(m.captured(3).toInt())),
                QStringList{"1"})
                << a.toStdString();
        }
    }
    int pendientes(int pedidos) {
        return corridatest::pedidosPendientes(*conexion, PrimerNroInterno, pedidos);
    }
    int ultimaFactura = 0;
};

TEST_P(CorridaMatada, EveryAnnouncedVoucherIsThereAndEveryGroupWholeOrAbsentAfterAKill) {
    const int pedidos = entero("TRAMVALE_KILL_PEDIDOS", 60);
    const int muertes = entero("TRAMVALE_KILLS", 3);
    corridatest::cargarPedidos(*conexion, pedidos, PrimerNroInterno, PrimerNumero);
    ultimaFactura = consultar("SELECT MAX(NroInterno) FROM Facturas").toInt();
    const QString textoBase = GetParam() == consultastest::Base::MySql ? baseMySql->databaseText()
                                                                       : dir.file(QStringLiteral("SS.mdb"));
    const quint32 semilla = QRandomGenerator::global()->generate();
    QRandomGenerator azar(semilla);
    SCOPED_TRACE("semilla " + std::to_string(semilla));
    std::set<QString> anunciados;
    // A copy of the program runs the batch; `matarTras` > 0 kills it once it announced that many
    // vouchers. Answers whether it was killed while it ran.
    const auto hijo = [&](int matarTras) {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(VariableBase, textoBase);
        entorno.insert(VariableTemporal, sesion.RutaBaseTemporal);
        entorno.insert(VariablePedidos, QString::number(pedidos));
        entorno.insert(VariableCondicion, azar.bounded(2) == 0 ? QStringLiteral("0") : QStringLiteral("2"));
        QProcess proceso;
        proceso.setProcessEnvironment(entorno);
        proceso.setProgram(QCoreApplication::applicationFilePath());
        proceso.setArguments(
            {"--gtest_filter=CorridaHijo.DISABLED_CorreElLote", "--gtest_also_run_disabled_tests"});
        proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso.start();
        EXPECT_TRUE(proceso.waitForStarted());
        int vistos = 0;
        const auto leer = [&] {
            while (proceso.canReadLine()) {
                const QString linea = QString::fromUtf8(proceso.readLine()).trimmed();
                if (!linea.startsWith(Anuncio)) continue;
                anunciados.insert(linea.mid(Anuncio.size()));
                ++vistos;
            }
        };
        while (matarTras > 0 && vistos < matarTras && proceso.state() == QProcess::Running) {
            proceso.waitForReadyRead(1000);
            leer();
        }
        bool matado = false;
        if (matarTras > 0 && proceso.state() == QProcess::Running) {
            proceso.kill();  // SIGKILL: nothing of the program runs after it
            matado = true;
        }
        proceso.waitForFinished(-1);
        leer();  // what it announced before it died counts as well
        if (!matado) {
            EXPECT_EQ(proceso.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(proceso.exitCode(), 0);
        }
        return matado;
    };
    for (int i = 0; i < muertes && pendientes(pedidos) > 1; ++i) {
        // Half of what is pending at most: the run still has groups to write when it is killed.
        const int antes = pendientes(pedidos);
        const int tras = int(azar.bounded(1, std::max(2, antes / 2 + 1)));
        EXPECT_TRUE(hijo(tras)) << "la corrida terminó antes de anunciar " << tras << " comprobantes";
        anunciadosEscritos(anunciados);
        revisar(pedidos);
        if (HasFatalFailure()) return;
        EXPECT_LT(pendientes(pedidos), antes);
    }
    std::printf("muertes: %d, pendientes tras ellas: %d de %d, anunciados: %zu\n", muertes,
                pendientes(pedidos), pedidos, anunciados.size());
    // A run to the end writes what the kills left, each once.
    hijo(0);
    anunciadosEscritos(anunciados);
    revisar(pedidos);
    EXPECT_EQ(pendientes(pedidos), 0);
}

INSTANTIATE_TEST_SUITE_P(Bases, CorridaMatada,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

// The run the test above kills: the batch over the database its environment names. Each voucher of
// a list the run shows is announced on the standard output at once.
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
    sesion.ModulosActivos.set(16, true);  // single due dates: one current-account movement a sale
    sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
    sesion.ArmarFiltroEmpresa();
    sesion.ArmarFiltroEmpresaSucursal();
    sesion.RutaBaseTemporal = qEnvironmentVariable(VariableTemporal);
    sesion.PasswordBase = QStringLiteral("clave");
    platform::Clock::setFixed(QDateTime(QDate(2026, 11, 30), QTime(10, 0)));
    platform::ScriptedDialogService dialogos;
    // Announce every list of generated vouchers; go on after any failed group; no printing.
    dialogos.onShown([&dialogos](const platform::ScriptedDialogService::Shown &m) {
        if (m.title == QLatin1String("Ejecutable") &&
            testsupport::botonesDe(m.style) == platform::MsgStyle::OkOnly) {
            for (const QString &linea : m.text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
                std::printf("%s%s\n", qPrintable(Anuncio), qPrintable(linea));
            std::fflush(stdout);
        }
        if (testsupport::botonesDe(m.style) == platform::MsgStyle::YesNo)
            dialogos.answer(m.text.contains(CorridaGeneracion::PreguntaSeguirConGrupos)
                                ? platform::MsgAnswer::Yes
                                : platform::MsgAnswer::No);
    });
    corridatest::VentanaFalsa ventana;
    CorridaGeneracion::GenerarComprobantes(
        lote(entero(VariablePedidos, 60), qEnvironmentVariableIntValue(VariableCondicion)), ventana);
    EXPECT_TRUE(dialogos.texts().filter(CorridaGeneracion::MensajeGrupoNoGenerado).isEmpty())
        << dialogos.texts().join('\n').toStdString();
    mMainTramvale::ReiniciarSesion();
}

}  // namespace
