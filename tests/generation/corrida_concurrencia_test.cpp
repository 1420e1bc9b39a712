// Eight copies of the program running the one-row generation at once over one database (an SQLite
// file, or the MySQL test server), each over its own batch of orders or over batches that overlap:
// every order is invoiced once, no invoice is lost or doubled, numbers stay unique in their series.
#include "CorridaFixture.h"
#include "common/SesionDeCopia.h"
#include "generation/CorridaGeneracion.h"
#include "generation/MarcasOrigen.h"
#include "support/AvisoRegistrado.h"
#include "support/CopiasSimultaneas.h"
#include "support/EstiloMensaje.h"
#include "support/ValoresDosFilas.h"
#include "vouchers/BloqueoSerie.h"
#include "vouchers/clsComprobantes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>

namespace {

using consultastest::Base;
using corridatest::CorridaTest;

constexpr int Copias = 8;
constexpr int Pedidos = 24;
constexpr int PrimerNumero = 601;
const char *const VariableConexion = "TRAMVALE_CORRIDA_CONEXION";
const char *const VariableCarpeta = "TRAMVALE_CORRIDA_CARPETA";
const char *const VariableSolapados = "TRAMVALE_CORRIDA_SOLAPADOS";
// The orders all eight copies invoice at once.
constexpr int PedidosMismos = 400;
constexpr int PrimerNroInternoMismos = 640001;
constexpr int PrimerNumeroMismos = 8001;

// The order numbers of one copy's batch: three of its own, or ten that the next copies share.
std::pair<int, int> Lote(int copia, bool solapados) {
    if (!solapados) return {PrimerNumero + 3 * (copia - 1), PrimerNumero + 3 * copia - 1};
    const int desde = PrimerNumero + 2 * (copia - 1);
    return {desde, std::min(desde + 9, PrimerNumero + Pedidos - 1)};
}

// The session of a copy of the program over the database its environment names, with its own
// temporary database.
std::shared_ptr<platform::db::Connection> sesionDeCopia(int copia) {
    auto conexion = consultastest::abrirSesionDeCopia(qEnvironmentVariable(VariableConexion));
    auto &sesion = mMainTramvale::Sesion();
    sesion.FormatoGeneral = QStringLiteral("##########,##0.00");
    sesion.ArmarFiltroEmpresa();
    sesion.ArmarFiltroEmpresaSucursal();
    sesion.PasswordBase = QStringLiteral("clave");
    sesion.RutaBaseTemporal =
        qEnvironmentVariable(VariableCarpeta) + QStringLiteral("/Temporal%1.mdb").arg(copia);
    schema::createTemporalTemplate(sesion.RutaBaseTemporal);
    platform::Clock::setFixed(QDateTime(QDate(2026, 11, 30), QTime(10, 0)));
    return conexion;
}

// The batch of orders numbered `desde` to `hasta`, one invoice per order at point of sale 7.
ValoresVentanaPrincipal loteDeCopia(int desde, int hasta) {
    ValoresVentanaPrincipal v = corridatest::valoresUnaFila();
    v.OptVarios = true;
    v.chkUnoDeCada = true;
    v.ibxDestinoBoca[0] = QStringLiteral("7");
    v.FiltroSeleccionGlobal = {QStringLiteral("0"),          QStringLiteral("01/11/2026"),
                               QStringLiteral("30/11/2026"), QString::number(desde),
                               QString::number(hasta),       QString(),
                               QStringLiteral("-1"),         QString()};
    return v;
}

// The order number of a group the copy was told it did not write because other copies held the
// invoices' numbering for the whole bound of the wait, as on a machine too slow for it; 0 for any
// other message.
int noGeneradoPorLaEspera(const QString &texto) {
    const QString causa = BloqueoSerie::SinNumeracion(QStringLiteral("Facturas")).description();
    static const QRegularExpression grupo(
        QRegularExpression::escape(CorridaGeneracion::MensajeGrupoNoGenerado) +
        QStringLiteral("X 0001- (\\d{8})\\.\r\n"));
    const QRegularExpressionMatch origen = grupo.match(texto);
    if (!origen.hasMatch() || origen.capturedStart() != 0 || !texto.contains(causa)) return 0;
    return origen.captured(1).toInt();
}

// The file where a copy leaves the numbers of the orders it was told were not written.
QString archivoNoGenerados(int copia) {
    return qEnvironmentVariable(VariableCarpeta) + QStringLiteral("/no_generados%1").arg(copia);
}

// Besides the writer's lists and the print question, at most one summary of the batches other
// copies took; or only the notice that nothing was pending, for a copy whose whole batch the others
// took after it chose its orders (false then). With `esperaDicha`, also the groups told not written
// for the numbering's wait.
bool soloListasYResumen(const platform::ScriptedDialogService &dialogos, bool esperaDicha = false) {
    const auto &mostrados = dialogos.shown();
    if (mostrados.size() == 1 && mostrados.front().text == CorridaGeneracion::MensajeSinPendientes)
        return false;
    int resumenes = 0;
    for (const auto &m : mostrados) {
        if (esperaDicha && noGeneradoPorLaEspera(m.text) != 0) continue;
        const bool resumen = m.text.startsWith(QStringLiteral("Otra terminal ya procesó"));
        resumenes += resumen ? 1 : 0;
        EXPECT_TRUE(m.title == QStringLiteral("Ejecutable") || resumen) << m.text.toStdString();
    }
    EXPECT_LE(resumenes, 1);
    EXPECT_EQ(dialogos.pendingAnswers(), 0u);
    return true;
}

// One copy of the program invoicing its batch of orders, one invoice per order: started by the
// tests below as a copy of this binary, never on its own. On a machine too slow for the bound of
// the wait for the numbering, a group may be told not written; the user then goes on with the next.
TEST(CorridaConcurrente, DISABLED_Copia) {
    const int copia = testsupport::numeroDeCopia();
    ASSERT_FALSE(qEnvironmentVariable(VariableConexion).isEmpty());
    ASSERT_GT(copia, 0);
    platform::ScriptedDialogService dialogos;  // a question not scripted here would throw
    dialogos.onShown([&dialogos](const platform::ScriptedDialogService::Shown &m) {
        if (testsupport::botonesDe(m.style) != platform::MsgStyle::YesNo) return;
        // On with the next group; no printing.
        dialogos.answer(noGeneradoPorLaEspera(m.text) != 0 ? platform::MsgAnswer::Yes
                                                           : platform::MsgAnswer::No);
    });
    auto conexion = sesionDeCopia(copia);
    const auto [desde, hasta] = Lote(copia, qEnvironmentVariableIntValue(VariableSolapados) != 0);
    corridatest::VentanaFalsa ventana;
    testsupport::esperarSalidaComun();
    CorridaGeneracion::GenerarComprobantes(loteDeCopia(desde, hasta), ventana);
    if (soloListasYResumen(dialogos, true)) {
        EXPECT_EQ(ventana.llamadas, QStringList{QStringLiteral("LimpiarPantalla")});
    }
    QStringList noGenerados;
    for (const QString &texto : dialogos.texts())
        if (const int numero = noGeneradoPorLaEspera(texto)) noGenerados << QString::number(numero);
    if (!noGenerados.isEmpty()) {
        std::printf("copia %d: sin la numeración en el plazo de la espera, no generó los pedidos %s\n", copia,
                    qPrintable(noGenerados.join(QStringLiteral(", "))));
        QFile archivo(archivoNoGenerados(copia));
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(noGenerados.join('\n').toUtf8());
    }
    mMainTramvale::ReiniciarSesion();
    platform::Clock::reset();
}

// Two copies over their own halves of the orders, with the bound of a wait for a lock at three
// seconds. Copy 1 leaves its first list of generated vouchers up until copy 2 has ended, and for five
// seconds at least; copy 2 starts its run once that list is up, and writes all its orders meanwhile:
// nothing of copy 1 holds the database or the numbering while its user reads.
TEST(CorridaConcurrente, DISABLED_CopiaConAvisoAbierto) {
    const int copia = testsupport::numeroDeCopia();
    ASSERT_GT(copia, 0);
    const testsupport::EsperaAcotada espera(3000);
    const QString abierto = qEnvironmentVariable(VariableCarpeta) + QStringLiteral("/aviso_abierto");
    const QString terminada = qEnvironmentVariable(VariableCarpeta) + QStringLiteral("/copia2_terminada");
    // However copy 2 ends, copy 1 learns it.
    struct AlTerminar {
        std::function<void()> hacer;
        ~AlTerminar() { hacer(); }
    } alTerminar{[&] {
        if (copia == 2) QFile(terminada).open(QIODevice::WriteOnly);
    }};
    platform::ScriptedDialogService dialogos;
    dialogos.answer(platform::MsgAnswer::No);  // no printing
    bool primero = true;
    if (copia == 1)
        dialogos.onShown([&](const platform::ScriptedDialogService::Shown &m) {
            if (!primero || m.title != QLatin1String("Ejecutable") ||
                testsupport::botonesDe(m.style) != platform::MsgStyle::OkOnly)
                return;
            primero = false;
            QFile(abierto).open(QIODevice::WriteOnly);
            QElapsedTimer arriba;
            arriba.start();
            while ((arriba.elapsed() < 5000 || !QFile::exists(terminada)) && arriba.elapsed() < 120000)
                QThread::msleep(50);
        });
    auto conexion = sesionDeCopia(copia);
    testsupport::esperarSalidaComun();
    if (copia == 2) {
        for (int i = 0; i < 1200 && !QFile::exists(abierto); ++i) QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(abierto));
    }
    corridatest::VentanaFalsa ventana;
    const int mitad = Pedidos / 2;
    CorridaGeneracion::GenerarComprobantes(
        loteDeCopia(PrimerNumero + (copia - 1) * mitad, PrimerNumero + copia * mitad - 1), ventana);
    EXPECT_TRUE(dialogos.texts().filter(CorridaGeneracion::MensajeGrupoNoGenerado).isEmpty())
        << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(soloListasYResumen(dialogos));
    // Each order its list.
    EXPECT_EQ(dialogos.texts().filter(QStringLiteral("A-0007 - ")).size(), mitad)
        << dialogos.texts().join('\n').toStdString();
    mMainTramvale::ReiniciarSesion();
    platform::Clock::reset();
}

// One of eight copies over the same 400 orders: how long its run took and how many groups it wrote,
// in a file for the test below.
TEST(CorridaConcurrente, DISABLED_CopiaSobreLosMismos) {
    const int copia = testsupport::numeroDeCopia();
    ASSERT_GT(copia, 0);
    platform::ScriptedDialogService dialogos;
    dialogos.answer(platform::MsgAnswer::No);  // no printing
    auto conexion = sesionDeCopia(copia);
    corridatest::VentanaFalsa ventana;
    ValoresVentanaPrincipal v = corridatest::valoresUnaFila();
    testsupport::lotePorNumeros(v, PrimerNumeroMismos, PedidosMismos);
    v.ibxVendedor = v.ibxVendedorTag = QStringLiteral("1");
    v.ibxVendedorVisible = true;
    testsupport::esperarSalidaComun();
    QElapsedTimer reloj;
    reloj.start();
    CorridaGeneracion::GenerarComprobantes(v, ventana);
    const qint64 ms = reloj.elapsed();
    EXPECT_TRUE(dialogos.texts().filter(CorridaGeneracion::MensajeGrupoNoGenerado).isEmpty())
        << dialogos.texts().join('\n').toStdString();
    const int escritos = int(dialogos.texts().filter(QStringLiteral("A-0001 - ")).size());
    QFile tiempo(qEnvironmentVariable(VariableCarpeta) + QStringLiteral("/tiempo%1").arg(copia));
    ASSERT_TRUE(tiempo.open(QIODevice::WriteOnly));
    tiempo.write(QStringLiteral("%1 %2").arg(ms).arg(escritos).toUtf8());
    mMainTramvale::ReiniciarSesion();
    platform::Clock::reset();
}

// One of two copies invoicing its half of the orders in two rows, an invoice and a budget each:
// copy 1 writes the invoices first, copy 2 the budgets first.
TEST(CorridaConcurrente, DISABLED_CopiaDosTablas) {
    const int copia = testsupport::numeroDeCopia();
    ASSERT_GT(copia, 0);
    platform::ScriptedDialogService dialogos;
    dialogos.answer(platform::MsgAnswer::No);  // no printing
    auto conexion = sesionDeCopia(copia);
    const int mitad = Pedidos / 2;
    ValoresVentanaPrincipal v =
        loteDeCopia(PrimerNumero + (copia - 1) * mitad, PrimerNumero + copia * mitad - 1);
    testsupport::dosFilas(v);
    v.cboTipoDestino = copia == 1 ? std::array{1, 10} : std::array{10, 1};
    v.ibxDestinoLetra = copia == 1 ? std::array{QStringLiteral("A"), QStringLiteral("X")}
                                   : std::array{QStringLiteral("X"), QStringLiteral("A")};
    corridatest::VentanaFalsa ventana;
    testsupport::esperarSalidaComun();
    CorridaGeneracion::GenerarComprobantes(v, ventana);
    EXPECT_TRUE(dialogos.texts().filter(CorridaGeneracion::MensajeGrupoNoGenerado).isEmpty())
        << dialogos.texts().join('\n').toStdString();
    EXPECT_TRUE(soloListasYResumen(dialogos)) << dialogos.texts().join('\n').toStdString();
    mMainTramvale::ReiniciarSesion();
    platform::Clock::reset();
}

class CorridaConcurrente : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        // The orders of the batches: copies of order 101, each with its three lines pending.
        sesion.EmpresaActual = 1;
        sesion.SucursalActual = 2;
        for (int i = 0; i < Pedidos; ++i) {
            QString texto;
            const int nuevo = clsComprobantes().CopiarComprobante(pedidoDemo(101), 13, QStringLiteral("X"), 1,
                                                                  PrimerNumero + i, 0, QString(), -1,
                                                                  platform::Currency(1), false, false, texto);
            ASSERT_GT(nuevo, 0);
            pedidos << QString::number(nuevo);
        }
        for (const QString &pedido : pedidos) estadosAntes[pedido] = estadoDelPedido(pedido);
    }
    QString textoConexion() {
        return GetParam() == Base::MySql
                   ? baseMySql->databaseText()
                   : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb")));
    }
    QStringList base(const QString &sql) { return corridatest::filasTexto(*conexion, sql); }

    void correrCopias(bool solapados,
                      const QString &prueba = QStringLiteral("CorridaConcurrente.DISABLED_Copia"),
                      int copias = Copias) {
        const std::vector<int> salidas = testsupport::correrCopiasAlMismoTiempo(
            prueba, copias,
            {{VariableConexion, textoConexion()},
             {VariableCarpeta, dir.path()},
             {VariableSolapados, solapados ? QStringLiteral("1") : QStringLiteral("0")}});
        EXPECT_EQ(salidas, std::vector<int>(copias, 0));
    }

    // The orders' numbers the copies were told they did not write for the numbering's wait.
    QSet<QString> noGenerados() {
        QSet<QString> numeros;
        for (int copia = 1; copia <= Copias; ++copia) {
            QFile archivo(dir.file(QStringLiteral("no_generados%1").arg(copia)));
            if (!archivo.open(QIODevice::ReadOnly)) continue;
            for (const QString &numero : QString::fromUtf8(archivo.readAll()).split('\n')) numeros << numero;
        }
        return numeros;
    }

    // An order's mark, its lines' deliveries and the invoices that name it.
    QStringList estadoDelPedido(const QString &pedido) {
        return base("SELECT Siguiente, IdEstado FROM Presupuestos WHERE NroInterno = " + pedido) +
               base("SELECT IdProducto, Entregado FROM Presupuestos_Articulos WHERE NroInterno = " + pedido +
                    " ORDER BY IdProducto") +
               base("SELECT COUNT(*) FROM Facturas WHERE Anterior = 'P" + pedido + "'");
    }

    // Every order invoiced once, but for one whose group a copy was told it did not write (only for
    // the numbering's wait) and no copy wrote after: that one is as it was before the run, nothing
    // of it half written.
    void cadaPedidoUnaVez() {
        const QSet<QString> dichos = noGenerados();
        const QString lista = pedidos.join(',');
        // Each order names its one invoice, which names it back and carries its three lines.
        const QStringList marcas =
            base("SELECT NroInterno, Siguiente, IdEstado, Numero FROM Presupuestos WHERE NroInterno IN (" +
                 lista + ") ORDER BY NroInterno");
        ASSERT_EQ(marcas.size(), Pedidos);
        QSet<QString> facturas;
        int sinGenerar = 0;
        for (const QString &m : marcas) {
            const QString pedido = m.section('|', 0, 0), siguiente = m.section('|', 1, 1);
            if (dichos.contains(m.section('|', 3, 3)) &&
                estadoDelPedido(pedido) == estadosAntes.value(pedido)) {
                ++sinGenerar;
                continue;
            }
            ASSERT_TRUE(siguiente.startsWith('F') && siguiente.size() > 1) << m.toStdString();
            EXPECT_EQ(m.section('|', 2, 2), "2") << m.toStdString();
            const QString factura = siguiente.mid(1);
            facturas.insert(factura);
            EXPECT_EQ(base("SELECT Anterior, Tipo, Letra, Boca FROM Facturas WHERE NroInterno = " + factura),
                      QStringList{"P" + pedido + "|1|A|7"});
            EXPECT_EQ(base("SELECT COUNT(*) FROM Facturas_Articulos WHERE NroInterno = " + factura),
                      QStringList{"3"});
        }
        const int generados = Pedidos - sinGenerar;
        EXPECT_EQ(facturas.size(), generados);
        // No invoice besides those: none doubled, none left without its order's mark, no number
        // skipped.
        EXPECT_EQ(base("SELECT COUNT(*) FROM Facturas WHERE Tipo = 1 AND Boca = 7"),
                  QStringList{QString::number(generados)});
        EXPECT_EQ(base("SELECT COUNT(DISTINCT Numero) FROM Facturas WHERE Tipo = 1 AND Boca = 7"),
                  QStringList{QString::number(generados)});
        EXPECT_EQ(base("SELECT MIN(Numero), MAX(Numero) FROM Facturas WHERE Tipo = 1 AND Boca = 7"),
                  QStringList{"1|" + QString::number(generados)});
        EXPECT_EQ(base("SELECT COUNT(*) FROM Presupuestos_Articulos WHERE NroInterno IN (" + lista +
                       ") AND Entregado <> Cantidad"),
                  QStringList{QString::number(3 * sinGenerar)});
    }

    QStringList pedidos;
    // Each order as estadoDelPedido read it before the run.
    QMap<QString, QStringList> estadosAntes;
};

TEST_P(CorridaConcurrente, EightCopiesOverTheirOwnBatchesInvoiceEveryOrderOnce) {
    correrCopias(false);
    cadaPedidoUnaVez();
}

TEST_P(CorridaConcurrente, EightCopiesOverOverlappingBatchesInvoiceEveryOrderOnce) {
    correrCopias(true);
    cadaPedidoUnaVez();
}

TEST_P(CorridaConcurrente, ACopyWhoseUserLeavesAListUpStallsNoOtherCopy) {
    correrCopias(false, QStringLiteral("CorridaConcurrente.DISABLED_CopiaConAvisoAbierto"), 2);
    cadaPedidoUnaVez();
}

// Two copies at once whose rows go to the same two tables the other way round (invoices then
// budgets, budgets then invoices): each takes the tables' numberings in the same order, so neither
// holds one the other waits for while it waits for the other's, and both write every group.
TEST_P(CorridaConcurrente, TwoCopiesWhoseRowsGoToTwoTablesInOppositeOrderBothFinish) {
    correrCopias(false, QStringLiteral("CorridaConcurrente.DISABLED_CopiaDosTablas"), 2);
    const QString lista = pedidos.join(',');
    EXPECT_EQ(base("SELECT COUNT(*) FROM Presupuestos_Articulos WHERE NroInterno IN (" + lista +
                   ") AND Entregado <> Cantidad"),
              QStringList{"0"});
    // Each order one invoice and one budget, whatever its copy's order of rows.
    for (const char *tabla : {"Facturas", "Presupuestos"})
        EXPECT_EQ(base(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Anterior) FROM %1 WHERE Anterior IN (")
                           .arg(QLatin1String(tabla)) +
                       "'P" + pedidos.join("','P") + "')"),
                  QStringList{QStringLiteral("%1|%1").arg(Pedidos)})
            << tabla;
}

// Eight copies over the same 400 orders: each order invoiced once, and the copies that wrote fewer
// groups end soon after the one that wrote most, since a group another copy took is skipped at
// once (its figures are printed for the record). How long the copies took is the wall clock's, as
// the clerks see it: the test runs alone (its cases named Reloj...).
class CorridaSobreLosMismos : public CorridaTest {};

TEST_P(CorridaSobreLosMismos, TheCopiesThatLoseTheRaceEndWithinTwiceTheWinnersTime) {
    corridatest::cargarPedidos(*conexion, PedidosMismos, PrimerNroInternoMismos, PrimerNumeroMismos);
    const std::vector<int> salidas = testsupport::correrCopiasAlMismoTiempo(
        QStringLiteral("CorridaConcurrente.DISABLED_CopiaSobreLosMismos"), Copias,
        {{VariableConexion, GetParam() == Base::MySql
                                ? baseMySql->databaseText()
                                : platform::db::jetConnectionText(dir.file(QStringLiteral("SS.mdb")))},
         {VariableCarpeta, dir.path()}});
    EXPECT_EQ(salidas, std::vector<int>(Copias, 0));
    qint64 ganador = 0, perdedores = 0;
    int masEscritos = -1, total = 0;
    for (int copia = 1; copia <= Copias; ++copia) {
        QFile tiempo(dir.file(QStringLiteral("tiempo%1").arg(copia)));
        ASSERT_TRUE(tiempo.open(QIODevice::ReadOnly)) << copia;
        const QStringList cifras = QString::fromUtf8(tiempo.readAll()).split(' ');
        const qint64 ms = cifras.value(0).toLongLong();
        const int escritos = cifras.value(1).toInt();
        std::printf("copia %d: %lld ms, %d grupos escritos\n", copia, static_cast<long long>(ms), escritos);
        total += escritos;
        if (escritos > masEscritos) {
            perdedores = std::max(perdedores, ganador);
            ganador = ms;
            masEscritos = escritos;
        } else {
            perdedores = std::max(perdedores, ms);
        }
    }
    std::printf("la copia que más escribió: %lld ms; la más lenta de las demás: %lld ms (%.2f veces)\n",
                static_cast<long long>(ganador), static_cast<long long>(perdedores),
                ganador > 0 ? double(perdedores) / double(ganador) : 0.0);
    EXPECT_EQ(total, PedidosMismos);
    EXPECT_EQ(corridatest::filasTexto(
                  *conexion, QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Anterior) FROM Facturas WHERE "
                                            "Tipo = 1 AND Anterior LIKE 'P%'")),
              QStringList{QStringLiteral("%1|%1").arg(PedidosMismos)});
    EXPECT_LE(perdedores, 2 * ganador);
}

INSTANTIATE_TEST_SUITE_P(Reloj, CorridaSobreLosMismos, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

INSTANTIATE_TEST_SUITE_P(Bases, CorridaConcurrente, ::testing::Values(Base::Jet, Base::MySql),
                         consultastest::nombreBase);

}  // namespace
