// The one bounded wait of the lock and of the print server: the windows it serves run timers, and a
// statement a timer starts from there is refused, whichever the wait is; while this thread holds
// work, the print wait serves no window at all and the timer waits for the end of the wait.
#include "app/AvisoOtraTerminal.h"
#include "platform/db/BoundedWait.h"
#include "platform/db/JetFile.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ErrorState.h"
#include "support/MaquinaOcupada.h"
#include "support/ServidorCupsPrueba.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>
#include <thread>

using namespace platform;
using namespace platform::db;

namespace {

using Kind = BoundedWait::Kind;

// The bound of every wait of the kind, shortened for a test and put back after it.
class Limite {
public:
    Limite(Kind kind, int ms) : m_kind(kind) { BoundedWait::setLimitMs(kind, ms); }
    ~Limite() { BoundedWait::setLimitMs(m_kind, 0); }

private:
    Kind m_kind;
};

TEST(BoundedWait, EachKindHasItsBoundAndNotice) {
    EXPECT_EQ(BoundedWait::limitMs(Kind::Lock), 30000);
    EXPECT_EQ(BoundedWait::limitMs(Kind::PrintServer), 5000);
    {
        const Limite corto(Kind::PrintServer, 1200);
        EXPECT_EQ(BoundedWait::limitMs(Kind::PrintServer), 1200);
        EXPECT_EQ(BoundedWait::limitMs(Kind::Lock), 30000);
    }
    EXPECT_EQ(BoundedWait::limitMs(Kind::PrintServer), 5000);
    EXPECT_EQ(BoundedWait::noticeText(Kind::Lock), "Esperando a otra terminal…");
    EXPECT_EQ(BoundedWait::noticeText(Kind::PrintServer), "Esperando al servidor de impresión…");
}

// Each wait keeps its own record: why it ended, the blocking steps it asked (past its deadline only
// when of its own measure), and how long it went on past its deadline on its own account, up to
// where its caller is told. A wait that keeps waiting past its deadline, or is answered past it,
// shows it there, however loaded the machine; a check another thread made late for it, held back,
// does not count against it.
TEST(BoundedWait, AWaitKeepsItsOwnRecordOfWhyItEndedAndHowItKeptToItsDeadline) {
    using Ending = BoundedWait::Ending;
    using namespace std::chrono_literals;
    const struct {
        const char *caso;
        std::function<void(BoundedWait &)> espera;  // after start(200)
        Ending termino;
        bool pasada;     // it went on past its deadline on its own account
        bool pasoLargo;  // a step was asked to end past the deadline
    } casos[] = {
        {"answered before its deadline",
         [](BoundedWait &w) {
             std::this_thread::sleep_for(w.step(50ms));
             w.finish(Ending::Answer);
         },
         Ending::Answer, false, false},
        {"gave up at its deadline, each step asked of what was left",
         [](BoundedWait &w) {
             while (w.again()) std::this_thread::sleep_for(w.step(30ms));
         },
         Ending::Deadline, false, false},
        {"a pause of its own measure asked past the deadline",
         [](BoundedWait &w) {
             w.noteStep(BoundedWait::Clock::now() + 700ms);
             std::this_thread::sleep_for(700ms);
         },
         Ending::Deadline, true, true},
        {"waited on past its deadline",
         [](BoundedWait &w) {
             std::this_thread::sleep_for(w.step(1000ms));
             std::this_thread::sleep_for(600ms);
         },
         Ending::Deadline, true, false},
        {"answered past its deadline",
         [](BoundedWait &w) {
             std::this_thread::sleep_for(w.step(1000ms) + 100ms);
             w.finish(Ending::Answer);
         },
         Ending::LateAnswer, false, false},
        {"told its caller long after it gave up",
         [](BoundedWait &w) {
             while (w.again()) std::this_thread::sleep_for(w.step(30ms));
             w.conclude(Ending::Deadline);
             std::this_thread::sleep_for(600ms);
         },
         Ending::Deadline, true, false},
        {"cut late by a watchdog that was itself held back",
         [](BoundedWait &w) {
             std::this_thread::sleep_for(w.step(1000ms));
             // Blocked until the watchdog cut the connection, 600 ms after the deadline.
             std::this_thread::sleep_for(600ms);
             w.excuse(600ms);
         },
         Ending::Deadline, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const BoundedWait::Recorder grabador(Kind::PrintServer);
        {
            BoundedWait espera(Kind::PrintServer);
            espera.start(200);
            c.espera(espera);
        }
        const auto registros = grabador.records();
        ASSERT_EQ(registros.size(), 1u);
        const BoundedWait::Record &r = registros[0];
        EXPECT_EQ(r.ending, c.termino);
        EXPECT_EQ(r.limitMs, 200);
        EXPECT_EQ(r.grantedMs, 200);
        EXPECT_EQ(r.askedPastMs > 0, c.pasoLargo);
        EXPECT_GE(r.steps, 1);
        if (c.pasada) {
            EXPECT_GE(r.overrunMs, 500);
        } else {
            EXPECT_LT(r.overrunMs, 300);
        }
    }
}

// A watchdog late for the same time the wait's own thread was held back excuses that time once:
// what the wait did of its own afterwards still counts whole.
TEST(BoundedWait, TheSameTimeIsNotExcusedTwice) {
    using namespace std::chrono_literals;
    const BoundedWait::Recorder grabador(Kind::PrintServer);
    {
        const testsupport::MaquinaOcupada ocupada;
        BoundedWait espera(Kind::PrintServer);
        espera.start(200);
        std::this_thread::sleep_for(espera.step(1000ms));
        // Ready to run, and kept from it by the busy machine, for as long as the watchdog was late.
        const BoundedWait::Clock::time_point hasta = BoundedWait::Clock::now() + 600ms;
        while (BoundedWait::Clock::now() < hasta) {
        }
        espera.excuse(600ms);
        std::this_thread::sleep_for(800ms);
    }
    const auto registros = grabador.records();
    ASSERT_EQ(registros.size(), 1u);
    EXPECT_GE(registros[0].overrunMs, 700);
}

// A timer due during a wait fires while the wait serves the windows (past the notice's two seconds)
// and its statement is refused with the wait's reason; with work held, the print wait serves
// nothing: the timer fires only after the wait, and its statement runs.
TEST(BoundedWait, AStatementATimerStartsDuringTheWaitIsRefusedAndHeldWorkServesNothing) {
    const struct {
        const char *caso;
        Kind kind;
        bool trabajoRetenido;
        const char *durante;  // what the timer's statement met during the wait; empty: it did not fire
    } casos[] = {
        {"lock", Kind::Lock, false, "La base de datos está ocupada esperando a otra terminal."},
        {"print server", Kind::PrintServer, false,
         "La base de datos está ocupada esperando al servidor de impresión."},
        {"lock, transaction open", Kind::Lock, true,
         "La base de datos está ocupada esperando a otra terminal."},
        {"print server, transaction open", Kind::PrintServer, true, ""},
    };
    mMainTramvale::InstalarAvisoOtraTerminal();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const Limite corto(c.kind, 2600);
        dbtest::JetFile f;
        f.run({"CREATE TABLE T (Id LONG)", "CREATE TABLE U (Id LONG)"});
        Connection otra;
        otra.open(dbtest::JetFile::jetText(f.path));
        if (c.kind == Kind::Lock) {
            otra.beginTrans();
            otra.execute("INSERT INTO T VALUES (1)");
        }
        // Work this thread holds: a transaction on a file of its own.
        dbtest::JetFile retenido(QStringLiteral("Otro.mdb"));
        if (c.trabajoRetenido) retenido.connection.beginTrans();

        QString temporizador;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            try {
                f.connection.execute("SELECT Count(*) FROM U");
                temporizador = "ran";
            } catch (const VbError &e) {
                temporizador = e.description();
            }
        });
        timer.start();

        QElapsedTimer reloj;
        reloj.start();
        if (c.kind == Kind::Lock) {
            EXPECT_THROW(f.connection.execute("INSERT INTO T VALUES (2)"), VbError);
        } else {
            const testsupport::ServidorCaido mudo(testsupport::ServidorCaido::Modo::Mudo);
            EXPECT_FALSE(printer::ServidorCups::listar().alcanzado);
        }
        EXPECT_GE(reloj.elapsed(), 2600);
        EXPECT_EQ(temporizador, QString::fromUtf8(c.durante));
        EXPECT_FALSE(BoundedWait::serving());

        if (otra.inTransaction()) otra.rollbackTrans();
        if (retenido.connection.inTransaction()) retenido.connection.rollbackTrans();
        // Once the wait is over the timer's statement runs as any other.
        temporizador.clear();
        timer.start(0);
        for (int i = 0; i < 20 && temporizador.isEmpty(); ++i) QCoreApplication::processEvents();
        EXPECT_EQ(temporizador, "ran");
    }
}

}  // namespace
