// What a generation run tells its user, on SQLite and on the MySQL test server: never while it holds
// the database or the numbering (a box may stay up for minutes while other terminals work), the
// writer's lists of generated vouchers only once the batch holding them is committed, a failed
// group by its origin with the cause in the program's words, and a batch the database did not
// commit by how many groups were saved and how many stay pending.
#include "CorridaFixture.h"
#include "data/BloqueoNombrado.h"
#include "data/TransaccionAnidada.h"
#include "generation/CorridaGeneracion.h"
#include "generation/LoteGrupos.h"
#include "platform/db/Connection.h"
#include "platform/db/ErrorTranslation.h"
#include "support/AvisoRegistrado.h"
#include "support/EstiloMensaje.h"
#include "support/FalloInyectado.h"
#include "support/OtraTerminal.h"
#include "support/ValoresDosFilas.h"
#include "vouchers/clsComprobantes.h"

#include <sys/resource.h>
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>

namespace {

using corridatest::CorridaTest;
using platform::db::ErrorTranslation::Failure;
namespace MsgAnswer = platform::MsgAnswer;

constexpr int PrimerNroInterno = 620001;
constexpr int PrimerNumero = 6201;

QString numeracionFacturas(platform::db::Connection &conexion) {
    return data::BloqueoNombrado::nombreEnElServidor(conexion,
                                                     QStringLiteral("Tramvale.Numeracion.Facturas"));
}

class CorridaAvisos : public CorridaTest {
public:
    void SetUp() override {
        CorridaTest::SetUp();
        if (IsSkipped()) return;
        testsupport::AbrirComoOtraTerminal(
            otra, GetParam() == consultastest::Base::MySql ? baseMySql->databaseText() : dir.file("SS.mdb"));
        if (GetParam() == consultastest::Base::MySql)
            sesionDeLaCorrida =
                corridatest::filasTexto(*conexion, QStringLiteral("SELECT CONNECTION_ID()")).value(0);
        // Whatever is shown, while it is up: no transaction of the run open, the numbering free, and
        // every voucher of a list there for another terminal to read.
        dialogos.onShown([this](const platform::ScriptedDialogService::Shown &m) {
            ++vistos;
            EXPECT_FALSE(TransaccionAbierta(*conexion)) << m.text.toStdString();
            if (GetParam() == consultastest::Base::MySql) {
                EXPECT_NE(valorDeOtra("SELECT IS_USED_LOCK(" + numeracionFacturas(otra) + ")"),
                          sesionDeLaCorrida)
                    << m.text.toStdString();
            }
            if (m.title == QLatin1String("Ejecutable") &&
                testsupport::botonesDe(m.style) == platform::MsgStyle::OkOnly)
                ++listas;
            static const QRegularExpression voucher(QStringLiteral("([A-Z])-(\\d{4}) - (\\d{8})"));
            for (auto it = voucher.globalMatch(m.text); it.hasNext();) {
                const auto v = it.next();
                EXPECT_EQ(
                    valorDeOtra(QStringLiteral("SELECT COUNT(*) FROM Facturas WHERE Letra = '%1' AND Boca = "
                                               "%2 AND Numero = %3")
                                    .arg(v.captured(1))
                                    .arg(v.captured(2).toInt())
                                    .arg(v.captured(3).toInt())),
                    "1")
                    << v.captured(0).toStdString();
            }
            if (alMostrar) alMostrar(m);
        });
    }
    void TearDown() override {
        dialogos.onShown(nullptr);
        CorridaGeneracion::EstablecerAlCrearComprobante(nullptr);
        LoteGrupos::EstablecerPlazo(0);
        CorridaTest::TearDown();
    }
    QString valorDeOtra(const QString &sql) { return corridatest::filasTexto(otra, sql).value(0); }
    void pedidos(int cantidad, std::pair<int, int> distinta = {-1, -1}) {
        corridatest::cargarPedidos(*conexion, cantidad, PrimerNroInterno, PrimerNumero, distinta);
        testsupport::lotePorNumeros(v, PrimerNumero, cantidad);
    }
    int pendientes(int cantidad) { return corridatest::pedidosPendientes(otra, PrimerNroInterno, cantidad); }
    QString origen(int numero) { return QStringLiteral("X 0001- %1").arg(numero, 8, 10, QLatin1Char('0')); }
    QStringList textos() const { return dialogos.texts(); }

    platform::db::Connection otra;
    QString sesionDeLaCorrida;  // the run's session on the server
    int vistos = 0;
    int listas = 0;
    std::function<void(const platform::ScriptedDialogService::Shown &)> alMostrar;
};

TEST_P(CorridaAvisos, TheWritersListsComeOnlyOnceTheirBatchIsCommittedAndNameOnlySavedVouchers) {
    // Twelve orders; the fifth has a line the database refuses: its group is undone whole.
    pedidos(12, {4, 1});
    correrRechazandoLineaDistinta();
    EXPECT_EQ(listas, 11) << textos().join('\n').toStdString();
    EXPECT_EQ(textos().filter(CorridaGeneracion::MensajeGrupoNoGenerado).size(), 1);
    EXPECT_EQ(pendientes(12), 1);
}

TEST_P(CorridaAvisos, AStepsFailureIsToldOnlyInItsGroupsMessageWithTheOriginAndTheCause) {
    struct Caso {
        const char *nombre;
        const char *tabla;
        int condicion;
        QString texto;  // the step's own words
    };
    const Caso casos[] = {
        {"caja", "Caja", 0, QStringLiteral("Error al grabar el Movimiento en Caja.")},
        {"cuenta corriente", "CtaCte", 2,
         QStringLiteral("Error al grabar el Vencimiento en la Cuenta Corriente.")},
    };
    sesion.ModulosActivos.set(16, true);  // single due dates: one current-account movement
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dialogos.clear();
        vistos = 0;
        ejecutar("DELETE FROM Presupuestos_Articulos WHERE NroInterno >= " +
                 QString::number(PrimerNroInterno));
        ejecutar("DELETE FROM Presupuestos WHERE NroInterno >= " + QString::number(PrimerNroInterno));
        pedidos(2);
        v.cboMediodePago[0] = c.condicion;
        testsupport::hacerFallar(*conexion, dir.file("SS.mdb"), "INSERT", c.tabla);
        // A question the step could not ask is asked once the group is undone: no retry.
        alMostrar = [this](const auto &m) {
            if (testsupport::botonesDe(m.style) == platform::MsgStyle::RetryCancel)
                dialogos.answer(MsgAnswer::Cancel);
            if (testsupport::botonesDe(m.style) == platform::MsgStyle::YesNo) dialogos.answer(MsgAnswer::No);
        };
        correr();
        alMostrar = nullptr;
        testsupport::dejarDeFallar(*conexion, dir.file("SS.mdb"));
        const QStringList fallas = textos().filter(CorridaGeneracion::MensajeGrupoNoGenerado);
        ASSERT_EQ(fallas.size(), 1) << textos().join('\n').toStdString();
        EXPECT_TRUE(fallas[0].startsWith(CorridaGeneracion::MensajeGrupoNoGenerado + origen(PrimerNumero) +
                                         QStringLiteral(".\r\n")))
            << fallas[0].toStdString();
        EXPECT_FALSE(fallas[0].contains(QRegularExpression(QStringLiteral("Error -?\\d"))))
            << fallas[0].toStdString();
        EXPECT_TRUE(fallas[0].contains(c.texto)) << fallas[0].toStdString();
        // Not a box of its own.
        EXPECT_EQ(textos().filter(c.texto).size(), 1) << textos().join('\n').toStdString();
        EXPECT_EQ(pendientes(2), 2);
    }
}

// A group that finds the file locked when its batch begins, or its order's row locked on the server,
// fails alone: the run asks to go on and writes the others.
TEST_P(CorridaAvisos, ALockMetWhenTheGroupBeginsFailsThatGroupAlone) {
    pedidos(3);
    const testsupport::EsperaAcotada espera(1000);
    const testsupport::AvisoRegistrado aviso;
    otra.beginTrans();
    otra.execute(QStringLiteral("UPDATE Presupuestos SET IdEstado = IdEstado WHERE NroInterno = %1")
                     .arg(PrimerNroInterno));
    alMostrar = [this](const auto &m) {
        if (testsupport::botonesDe(m.style) != platform::MsgStyle::YesNo) return;
        if (otra.inTransaction()) otra.rollbackTrans();
        dialogos.answer(m.text.contains(CorridaGeneracion::PreguntaSeguirConGrupos) ? MsgAnswer::Yes
                                                                                    : MsgAnswer::No);
    };
    correr();
    if (otra.inTransaction()) otra.rollbackTrans();
    const QStringList fallas = textos().filter(CorridaGeneracion::MensajeGrupoNoGenerado);
    ASSERT_EQ(fallas.size(), 1) << textos().join('\n').toStdString();
    EXPECT_TRUE(fallas[0].contains(origen(PrimerNumero))) << fallas[0].toStdString();
    EXPECT_TRUE(fallas[0].contains(QStringLiteral("Otra terminal está usando estos datos")))
        << fallas[0].toStdString();
    EXPECT_EQ(textos().last(), CorridaGeneracion::PreguntaImprimirConFallidos(2, 1));
    EXPECT_EQ(pendientes(3), 1);
}

// Another terminal holds the numbering of invoices past the wait's bound: the group fails alone and
// says so, and what to do, without an internal number.
TEST_P(CorridaAvisos, ANumberingHeldByAnotherTerminalFailsTheGroupAloneSayingSo) {
    if (GetParam() != consultastest::Base::MySql) GTEST_SKIP() << "sólo con un servidor";
    pedidos(3);
    const testsupport::EsperaAcotada espera(1000);
    const testsupport::AvisoRegistrado aviso;
    ASSERT_EQ(valorDeOtra("SELECT GET_LOCK(" + numeracionFacturas(otra) + ", 0)"), "1");
    alMostrar = [this](const auto &m) {
        if (testsupport::botonesDe(m.style) != platform::MsgStyle::YesNo) return;
        valorDeOtra("SELECT RELEASE_LOCK(" + numeracionFacturas(otra) + ")");
        dialogos.answer(m.text.contains(CorridaGeneracion::PreguntaSeguirConGrupos) ? MsgAnswer::Yes
                                                                                    : MsgAnswer::No);
    };
    correr();
    const QStringList fallas = textos().filter(CorridaGeneracion::MensajeGrupoNoGenerado);
    ASSERT_EQ(fallas.size(), 1) << textos().join('\n').toStdString();
    EXPECT_TRUE(fallas[0].startsWith(CorridaGeneracion::MensajeGrupoNoGenerado + origen(PrimerNumero) +
                                     QStringLiteral(".\r\nNo se pudo tomar la numeración de Facturas: otra "
                                                    "terminal la está usando. Intente nuevamente")))
        << fallas[0].toStdString();
    EXPECT_EQ(textos().last(), CorridaGeneracion::PreguntaImprimirConFallidos(2, 1));
    EXPECT_EQ(pendientes(3), 1);
}

// The disk fills up: on SQLite at the commit of the third batch, on the server at a group's write.
// The run says how many groups it saved and how many stay pending, and why, and ends with its
// summary; a later run writes the pending ones.
TEST_P(CorridaAvisos, ADiskFullTellsHowManyGroupsWereSavedAndHowManyStayPending) {
    constexpr int Cantidad = 120;
    constexpr int Guardados = 2 * LoteGrupos::GruposPorLote;
    pedidos(Cantidad, {Guardados, 1});
    LoteGrupos::EstablecerPlazo(600000);  // only the count of groups ends a batch here
    struct rlimit antes {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    const auto manejador = std::signal(SIGXFSZ, SIG_IGN);  // past the limit a write fails, no signal
    bool limitado = false;
    // Counted by the commit hook for the whole run: it outlives the branch that sets it.
    int confirmados = 0;
    const auto sinLimite = [&] {
        if (limitado) setrlimit(RLIMIT_FSIZE, &antes);
        limitado = false;
    };
    if (GetParam() == consultastest::Base::MySql) {
        conexion->execute(
            QStringLiteral("CREATE TRIGGER disco_lleno BEFORE INSERT ON Facturas_Articulos FOR EACH ROW IF "
                           "NEW.Cantidad = 77 "
                           "THEN SIGNAL SQLSTATE 'HY000' SET MYSQL_ERRNO = 1114, MESSAGE_TEXT = 'The table "
                           "is full'; END IF"));
    } else {
        conexion->setCommitHook([&](bool exterior) {
            if (!exterior || ++confirmados != 2) return;
            // From here on the file may grow no further: the next batch's pages do not fit.
            struct rlimit lleno = antes;
            lleno.rlim_cur = rlim_t(QFileInfo(dir.file("SS.mdb-wal")).size());
            limitado = setrlimit(RLIMIT_FSIZE, &lleno) == 0;
        });
    }
    alMostrar = [&](const auto &m) {
        if (m.title != QLatin1String("Ejecutable")) sinLimite();
        if (testsupport::botonesDe(m.style) == platform::MsgStyle::YesNo) dialogos.answer(MsgAnswer::No);
    };
    correr();
    sinLimite();
    std::signal(SIGXFSZ, manejador);
    conexion->setCommitHook({});
    if (GetParam() == consultastest::Base::MySql)
        conexion->execute(QStringLiteral("DROP TRIGGER disco_lleno"));
    // The groups before the full disk were saved: the message says how many, and not the
    // database's "nothing was saved".
    static_assert(Guardados == 100 && Cantidad - Guardados == 20, "the counts the message names");
    const int perdidos = GetParam() == consultastest::Base::MySql ? 1 : Cantidad - Guardados;
    const QString cuales = GetParam() == consultastest::Base::MySql
                               ? QStringLiteral("No se guardó el último grupo de la corrida")
                               : QStringLiteral("No se guardaron los últimos 20 grupos de la corrida");
    EXPECT_TRUE(textos().contains(
        cuales + QStringLiteral(": No hay suficiente espacio en el disco; libere espacio.\r\n"
                                "Grupos guardados: 100. Grupos pendientes: 20; genérelos "
                                "nuevamente cuando se resuelva el problema.")))
        << textos().join('\n').toStdString();
    EXPECT_TRUE(textos().filter(QStringLiteral("No se guardó nada")).isEmpty())
        << textos().join('\n').toStdString();
    EXPECT_EQ(textos().last(), CorridaGeneracion::PreguntaImprimirConFallidos(Guardados, perdidos));
    EXPECT_EQ(listas, Guardados);
    EXPECT_EQ(pendientes(Cantidad), Cantidad - Guardados);
    // Once there is room again, a run writes what was left.
    ejecutar("UPDATE Presupuestos_Articulos SET Cantidad = 2 WHERE Cantidad = 77");
    dialogos.clear();
    listas = 0;
    correr();
    EXPECT_EQ(listas, Cantidad - Guardados) << textos().join('\n').toStdString();
    EXPECT_EQ(pendientes(Cantidad), 0);
}

// A full disk that fails the first group of a batch, where the file drops the batch's transaction
// with it: the message counts that group and names the full disk, not the dropped transaction.
TEST_P(CorridaAvisos, AFullDiskThatDropsTheBatchIsToldAsAFullDiskCountingItsGroup) {
    if (GetParam() == consultastest::Base::MySql) GTEST_SKIP() << "un servidor no deshace el lote solo";
    constexpr int Cantidad = 60;
    constexpr int Guardados = LoteGrupos::GruposPorLote;
    pedidos(Cantidad);
    LoteGrupos::EstablecerPlazo(600000);  // only the count of groups ends a batch here
    int lineas = 0;
    conexion->setStatementHook([&](const QString &sql) {
        if (!sql.startsWith(QLatin1String("INSERT INTO Facturas_Articulos")) || ++lineas != Guardados + 1)
            return;
        // As SQLite does on a full disk: the whole transaction goes with the failed statement.
        conexion->driver().execute(QStringLiteral("ROLLBACK"));
        throw platform::VbError(platform::db::ErrorTranslation::number(Failure::DiskFull),
                                platform::db::ErrorTranslation::text(Failure::DiskFull));
    });
    alMostrar = [this](const auto &m) {
        if (testsupport::botonesDe(m.style) == platform::MsgStyle::YesNo) dialogos.answer(MsgAnswer::No);
    };
    correr();
    conexion->setStatementHook({});
    ASSERT_EQ(lineas, Guardados + 1) << "the first group of the second batch failed";
    EXPECT_TRUE(textos().contains(
        QStringLiteral("No se guardó el último grupo de la corrida: No hay suficiente espacio en el disco; "
                       "libere espacio.\r\nGrupos guardados: 50. Grupos pendientes: 10; genérelos "
                       "nuevamente cuando se resuelva el problema.")))
        << textos().join('\n').toStdString();
    EXPECT_EQ(listas, Guardados);
    EXPECT_EQ(pendientes(Cantidad), Cantidad - Guardados);
}

// A lost connection inside a group: the message names the group's origin, read before the group
// wrote anything, and says what happened in the program's words.
TEST_P(CorridaAvisos, ALostConnectionStillNamesTheOrigin) {
    if (GetParam() != consultastest::Base::MySql) GTEST_SKIP() << "sólo con un servidor";
    pedidos(1);
    const QString sesionRun =
        corridatest::filasTexto(*conexion, QStringLiteral("SELECT CONNECTION_ID()")).value(0);
    CorridaGeneracion::EstablecerAlCrearComprobante([this, sesionRun](clsComprobantes &c) {
        c.Pasos.Despachos = [this, sesionRun, previo = c.Pasos.Despachos](ContextoGrabacion &ctx) {
            otra.execute(QStringLiteral("KILL CONNECTION ") + sesionRun);
            return previo ? previo(ctx) : SalidaPaso::Seguir;
        };
    });
    dialogos.answer(MsgAnswer::No);  // no printing
    correr();
    const QStringList fallas = textos().filter(CorridaGeneracion::MensajeGrupoNoGenerado);
    ASSERT_EQ(fallas.size(), 1) << textos().join('\n').toStdString();
    EXPECT_EQ(fallas[0], CorridaGeneracion::MensajeGrupoNoGenerado + origen(PrimerNumero) +
                             QStringLiteral(".\r\n") +
                             platform::db::ErrorTranslation::text(Failure::ConnectionLost));
}

INSTANTIATE_TEST_SUITE_P(Bases, CorridaAvisos,
                         ::testing::Values(consultastest::Base::Jet, consultastest::Base::MySql),
                         consultastest::nombreBase);

}  // namespace
