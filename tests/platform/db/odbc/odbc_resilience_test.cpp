// The data source under other sessions' locks, a server that restarts, and the server's failures
// said in Spanish: every wait bounded and shown, every failure one the user can read.
#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/LockWait.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "platform/db/odbc/OdbcError.h"
#include "support/AvisoRegistrado.h"
#include "support/OdbcTestDatabase.h"
#include "support/QtPrinters.h"
#include "support/RegistroDeEsperas.h"
#include "support/ServidorMariaDbPrivado.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <initializer_list>
#include <thread>
#include <vector>

using namespace platform::db;
using ErrorTranslation::Failure;
using testsupport::OdbcTestDatabase;
using testsupport::vbErrorNumberOf;

namespace {

// Other sessions each holding one row of t in a transaction of its own, let go in turn: terminals
// converting overlapping orders.
class FilasRetenidas {
public:
    FilasRetenidas(const OdbcTestDatabase &db, std::initializer_list<int> ids) {
        for (int id : ids) {
            auto sesion = std::make_unique<OdbcDriver>(OdbcTestDatabase::connectionText());
            sesion->execute(QStringLiteral("USE ") + db.name());
            sesion->begin();
            sesion->execute(QStringLiteral("UPDATE t SET nombre = 'otra' WHERE id = %1").arg(id));
            m_sesiones.push_back(std::move(sesion));
        }
    }
    ~FilasRetenidas() { soltarTodas(); }
    // The first ones go `ms` after now, each at its time, on a thread of their own; the rest stay held.
    void soltarEnTurno(std::vector<int> ms) {
        m_hilo = std::thread([this, ms] {
            const auto desde = std::chrono::steady_clock::now();
            for (size_t i = 0; i < ms.size(); ++i) {
                std::this_thread::sleep_until(desde + std::chrono::milliseconds(ms[i]));
                m_sesiones[i]->rollback();
            }
        });
    }
    // Once every one let go at its time, the rest go too.
    void soltarTodas() {
        if (m_hilo.joinable()) m_hilo.join();
        for (const auto &sesion : m_sesiones)
            if (sesion->inTransaction()) sesion->rollback();
    }

private:
    std::vector<std::unique_ptr<OdbcDriver>> m_sesiones;
    std::thread m_hilo;
};

class OdbcBloqueos : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "no MySQL data source";
        db = std::make_unique<OdbcTestDatabase>();
        driver().execute(
            QStringLiteral("CREATE TABLE t (id INT PRIMARY KEY, nombre VARCHAR(5)) ENGINE=InnoDB"));
        driver().execute(QStringLiteral("INSERT INTO t VALUES (1, 'uno')"));
        otra = std::make_unique<OdbcDriver>(OdbcTestDatabase::connectionText());
        otra->execute(QStringLiteral("USE ") + db->name());
    }
    void TearDown() override {
        otra.reset();
        db.reset();
    }
    OdbcDriver &driver() { return db->driver(); }
    // The statement's failure number and text, and how long it took.
    long fallo(const std::function<void()> &accion, QString *texto, qint64 *ms) {
        QElapsedTimer reloj;
        reloj.start();
        const long numero = vbErrorNumberOf(accion, texto);
        *ms = reloj.elapsed();
        return numero;
    }

    std::unique_ptr<OdbcTestDatabase> db;
    std::unique_ptr<OdbcDriver> otra;  // another copy of the program
};

TEST_F(OdbcBloqueos, TheServerGivesUpEveryLockWaitWithinASecondOfASlice) {
    for (const char *variable : {"@@SESSION.lock_wait_timeout", "@@SESSION.innodb_lock_wait_timeout"})
        EXPECT_EQ(driver().query(QStringLiteral("SELECT ") + variable).rows.at(0).at(0).toInt(),
                  OdbcDriver::kLockSliceSeconds)
            << variable;
}

// Another session's LOCK TABLES and another transaction's row: the statement waits its bound, shows
// the notice, and ends with the Spanish lock message.
TEST_F(OdbcBloqueos, ALockHeldPastTheBoundEndsTheStatementWithTheSpanishMessage) {
    const struct {
        const char *caso;
        QString tomar;
        QString sentencia;
        QString soltar;
    } casos[] = {
        {"LOCK TABLES", "LOCK TABLES t WRITE", "SELECT nombre FROM t", "UNLOCK TABLES"},
        {"fila", "START TRANSACTION", "UPDATE t SET nombre = 'dos' WHERE id = 1", "ROLLBACK"},
    };
    driver().setLockWait(3000);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        otra->execute(caso.tomar);
        if (QLatin1String(caso.caso) == QLatin1String("fila"))
            otra->execute(QStringLiteral("UPDATE t SET nombre = 'otra' WHERE id = 1"));
        testsupport::AvisoRegistrado aviso;
        const testsupport::RegistroDeEsperas esperas(BoundedWait::Kind::Lock);
        QString texto;
        qint64 ms = 0;
        EXPECT_EQ(fallo([&] { driver().query(caso.sentencia); }, &texto, &ms), ErrorCode::RecordLocked);
        EXPECT_EQ(texto, ErrorTranslation::text(Failure::RecordLocked));
        EXPECT_TRUE(ErrorCode::isLockConflict(ErrorCode::RecordLocked, texto));
        EXPECT_GE(ms, 3000);
        // It gave up at its deadline: no try the server was asked to wait went past it.
        EXPECT_EQ(esperas.vencidas(), 1);
        esperas.comprobar();
        EXPECT_EQ(aviso.eventos, QStringList({"mostrar", "ocultar"}));
        EXPECT_GT(aviso.servidos, 0);
        otra->execute(caso.soltar);
        EXPECT_NO_THROW(driver().query(caso.sentencia));
    }
}

// A statement that meets rows other sessions hold in turn ends at its bound as a whole, not a slice
// per row; inside a transaction the server undoes that statement alone, and nothing of it is written
// once the rows are let go.
TEST_F(OdbcBloqueos, AStatementMeetingRowsHeldInTurnGivesUpAtItsBoundAndIsUndoneAlone) {
    driver().execute(QStringLiteral("INSERT INTO t VALUES (2, 'dos'), (3, 'tres'), (4, 'otro')"));
    FilasRetenidas otras(*db, {1, 2, 3});
    driver().setLockWait(1500);
    driver().begin();
    driver().execute(QStringLiteral("UPDATE t SET nombre = 'antes' WHERE id = 4"));
    const testsupport::RegistroDeEsperas esperas(BoundedWait::Kind::Lock);
    // Each row a slice would take, the last let go past the bound.
    otras.soltarEnTurno({900, 1800, 2700});
    EXPECT_EQ(vbErrorNumberOf([&] {
                  driver().execute(QStringLiteral("UPDATE t SET nombre = 'mia' WHERE id <= 3 ORDER BY id"));
              }),
              ErrorCode::RecordLocked);
    EXPECT_EQ(esperas.vencidas(), 1);
    esperas.comprobar();
    otras.soltarTodas();
    driver().commit();
    const QueryResult filas = driver().query(QStringLiteral("SELECT nombre FROM t ORDER BY id"));
    ASSERT_EQ(filas.rows.size(), 4u);
    QStringList nombres;
    for (const auto &fila : filas.rows) nombres << fila.front().toString();
    EXPECT_EQ(nombres, QStringList({"uno", "dos", "tres", "antes"}));
}

// After a wait that ended in tries that do not wait, what the connection sends outside a try (a
// savepoint's release, the question after a failure, a table's key) waits a slice for a lock as every
// statement does, and the next statement's try finds the session as it left it.
TEST_F(OdbcBloqueos, AfterAWaitThatEndedInTriesWithoutWaitingTheSessionWaitsASliceAgain) {
    otra->execute(QStringLiteral("START TRANSACTION"));
    otra->execute(QStringLiteral("UPDATE t SET nombre = 'otra' WHERE id = 1"));
    // A slice first, then tries that do not wait for what is left.
    driver().setLockWait(1500);
    const testsupport::RegistroDeEsperas esperas(BoundedWait::Kind::Lock);
    for (const bool enTransaccion : {true, false}) {
        SCOPED_TRACE(enTransaccion ? "en una transacción" : "sola");
        if (enTransaccion) driver().begin();
        EXPECT_EQ(vbErrorNumberOf(
                      [&] { driver().execute(QStringLiteral("UPDATE t SET nombre = 'x' WHERE id = 1")); }),
                  ErrorCode::RecordLocked);
        const QueryResult esperasDelServidor = driver().queryBound(
            QStringLiteral("SELECT @@SESSION.lock_wait_timeout, @@SESSION.innodb_lock_wait_timeout"), {});
        EXPECT_EQ(esperasDelServidor.rows.at(0).at(0).toInt(), OdbcDriver::kLockSliceSeconds);
        EXPECT_EQ(esperasDelServidor.rows.at(0).at(1).toInt(), OdbcDriver::kLockSliceSeconds);
        if (enTransaccion) driver().rollback();
    }
    EXPECT_EQ(esperas.vencidas(), 2);
    esperas.comprobar();
    otra->execute(QStringLiteral("ROLLBACK"));
}

// As the program runs: LOCK TABLES held 40 seconds ends the statement at the program's bound of
// 30 seconds, not when the lock goes.
TEST_F(OdbcBloqueos, LockTablesHeldFortySecondsEndsTheStatementInAboutThirty) {
    otra->execute(QStringLiteral("LOCK TABLES t WRITE"));
    const testsupport::RegistroDeEsperas esperas(BoundedWait::Kind::Lock);
    QString texto;
    qint64 ms = 0;
    EXPECT_EQ(fallo([&] { driver().query(QStringLiteral("SELECT nombre FROM t")); }, &texto, &ms),
              ErrorCode::RecordLocked);
    EXPECT_EQ(texto, ErrorTranslation::text(Failure::RecordLocked));
    EXPECT_GE(ms, 30000);
    EXPECT_EQ(esperas.vencidas(), 1);
    esperas.comprobar();
    otra->execute(QStringLiteral("UNLOCK TABLES"));
}

// A lock let go during the wait is no failure; a transaction whose statement gave up goes on whole.
TEST_F(OdbcBloqueos, ALockLetGoMidWaitIsNoFailureAndTheTransactionGoesOn) {
    driver().setLockWait(4000);
    otra->execute(QStringLiteral("START TRANSACTION"));
    otra->execute(QStringLiteral("UPDATE t SET nombre = 'otra' WHERE id = 1"));
    driver().begin();
    driver().execute(QStringLiteral("INSERT INTO t VALUES (2, 'dos')"));
    QThread *soltar = QThread::create([&] {
        QThread::msleep(2500);
        otra->execute(QStringLiteral("ROLLBACK"));
    });
    soltar->start();
    EXPECT_EQ(driver().execute(QStringLiteral("UPDATE t SET nombre = 'mia' WHERE id = 1")), 1);
    soltar->wait();
    delete soltar;
    driver().commit();
    const QueryResult filas = driver().query(QStringLiteral("SELECT id, nombre FROM t ORDER BY id"));
    ASSERT_EQ(filas.rows.size(), 2u);
    EXPECT_EQ(filas.rows[0][1].toString(), "mia");
    EXPECT_EQ(filas.rows[1][1].toString(), "dos");

    // Given up inside a transaction, the statement leaves what the transaction wrote before it.
    otra->execute(QStringLiteral("START TRANSACTION"));
    otra->execute(QStringLiteral("UPDATE t SET nombre = 'otra' WHERE id = 1"));
    driver().setLockWait(1500);
    driver().begin();
    driver().execute(QStringLiteral("INSERT INTO t VALUES (3, 'tres')"));
    EXPECT_EQ(
        vbErrorNumberOf([&] { driver().execute(QStringLiteral("UPDATE t SET nombre = 'x' WHERE id = 1")); }),
        ErrorCode::RecordLocked);
    driver().commit();
    otra->execute(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(driver().query(QStringLiteral("SELECT COUNT(*) FROM t")).rows[0][0].toInt(), 3);
}

// The server's own failures, met for real: Jet's number and the Spanish text, no English.
TEST_F(OdbcBloqueos, TheServersFailuresReachTheUserInSpanish) {
    QString texto;
    EXPECT_EQ(vbErrorNumberOf(
                  [&] { driver().execute(QStringLiteral("INSERT INTO t VALUES (5, 'demasiado')")); }, &texto),
              3163);
    EXPECT_EQ(texto, ErrorTranslation::text(Failure::DataTooLong));

    driver().execute(QStringLiteral("SET SESSION max_heap_table_size = 16384"));
    driver().execute(QStringLiteral("CREATE TABLE lleno (id INT, relleno CHAR(200)) ENGINE=MEMORY"));
    EXPECT_EQ(vbErrorNumberOf(
                  [&] {
                      for (int i = 0; i < 1000; ++i)
                          driver().execute(QStringLiteral("INSERT INTO lleno VALUES (%1, 'x')").arg(i));
                  },
                  &texto),
              3026);
    EXPECT_EQ(texto, ErrorTranslation::text(Failure::DiskFull));

    driver().execute(QStringLiteral("START TRANSACTION READ ONLY"));
    EXPECT_EQ(vbErrorNumberOf([&] { driver().execute(QStringLiteral("INSERT INTO t VALUES (6, 'seis')")); },
                              &texto),
              3027);
    EXPECT_EQ(texto, ErrorTranslation::text(Failure::ReadOnly));
    driver().execute(QStringLiteral("ROLLBACK"));

    EXPECT_EQ(
        vbErrorNumberOf([&] { driver().execute(QStringLiteral("INSERT INTO t VALUES (1, 'uno')")); }, &texto),
        ErrorCode::DuplicateKey);
    EXPECT_TRUE(texto.contains(QStringLiteral("valor '1' repetido en la clave 'PRIMARY'")))
        << texto.toStdString();
    EXPECT_FALSE(texto.contains(QLatin1String("Duplicate"))) << texto.toStdString();

    EXPECT_EQ(
        vbErrorNumberOf([&] { driver().query(QStringLiteral("SELECT t.nada FROM t WHERE id = 1")); }, &texto),
        ErrorCode::NoSuchColumnOrTable);
    EXPECT_EQ(texto, "La columna t.nada no existe en la base de datos.");
}

// What the clerk waits, by the wall clock: from the statement's start to its failure in their hands.
class RelojOdbcBloqueos : public OdbcBloqueos {};

// Three rows held by other sessions until 0.9, 1.8 and 2.7 s: a statement bound to 1.5 s is told
// refused within 2 s, not when a slice per row would have let it go.
TEST_F(RelojOdbcBloqueos, AStatementMeetingRowsHeldInTurnIsToldWithinItsBound) {
    driver().execute(QStringLiteral("INSERT INTO t VALUES (2, 'dos'), (3, 'tres')"));
    FilasRetenidas otras(*db, {1, 2, 3});
    driver().setLockWait(1500);
    otras.soltarEnTurno({900, 1800, 2700});
    QString texto;
    qint64 ms = 0;
    EXPECT_EQ(fallo([&] { driver().execute(QStringLiteral("UPDATE t SET nombre = 'mia' ORDER BY id")); },
                    &texto, &ms),
              ErrorCode::RecordLocked);
    EXPECT_EQ(texto, ErrorTranslation::text(Failure::RecordLocked));
    // Its bound and the little that follows the give-up (the failure's translation, the session set
    // back), well within the 2 s a clerk would still take for the bound.
    EXPECT_GE(ms, 1500);
    EXPECT_LE(ms, 1500 + testsupport::kHolguraPropiaMs);
    otras.soltarTodas();
    EXPECT_EQ(
        driver().query(QStringLiteral("SELECT COUNT(*) FROM t WHERE nombre = 'mia'")).rows[0][0].toInt(), 0);
}

TEST(OdbcErrorTranslation, ServerNumbersAndStatesBecomeJetNumbersWithoutTheServersWords) {
    const struct {
        const char *state;
        long native;
        long number;
        Failure failure;
    } casos[] = {
        {"HY000", 1021, 3026, Failure::DiskFull},
        {"HY000", 1114, 3026, Failure::DiskFull},
        {"HY000", 1290, 3027, Failure::ReadOnly},
        {"25006", 1792, 3027, Failure::ReadOnly},
        {"22001", 1406, 3163, Failure::DataTooLong},
        {"22003", 1264, 3349, Failure::NumericOverflow},
        {"HY000", 1205, 3218, Failure::RecordLocked},
        {"70100", 1969, 3218, Failure::RecordLocked},
        {"40001", 1213, 3218, Failure::Deadlock},
        {"08S01", 2006, 3146, Failure::ConnectionLost},
        {"HY000", 2013, 3146, Failure::ConnectionLost},
        {"08S01", 0, 3146, Failure::ConnectionLost},
        {"HY000", 5014, 3146, Failure::ConnectionLost},
        {"42S22", 1054, ErrorCode::NoSuchColumnOrTable, Failure::UnknownColumn},
    };
    for (const auto &c : casos) {
        const platform::VbError e = odbc::toVbError(
            odbc::Diagnostic{QString::fromLatin1(c.state), c.native, QStringLiteral("English words")});
        EXPECT_EQ(e.number(), c.number) << c.native;
        EXPECT_EQ(e.description(), ErrorTranslation::text(c.failure)) << c.native;
        EXPECT_EQ(ErrorCode::isLockConflict(e.number(), e.description()),
                  c.failure == Failure::RecordLocked || c.failure == Failure::Deadlock)
            << c.native;
    }
}

// A server of the test's own, stopped and started again under an open connection.
class OdbcReinicio : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "no MySQL data source";
        servidor = std::make_unique<testsupport::ServidorMariaDbPrivado>();
        ASSERT_TRUE(servidor->iniciado());
        driver = std::make_unique<OdbcDriver>(servidor->textoConexion());
        driver->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS r (id INT PRIMARY KEY) ENGINE=InnoDB"));
        driver->execute(QStringLiteral("DELETE FROM r"));
        driver->execute(QStringLiteral("INSERT INTO r VALUES (1)"));
    }
    void reiniciar() {
        servidor->detener();
        servidor->iniciar();
        ASSERT_TRUE(servidor->iniciado());
    }
    int filas() { return driver->query(QStringLiteral("SELECT COUNT(*) FROM r")).rows.at(0).at(0).toInt(); }

    std::unique_ptr<testsupport::ServidorMariaDbPrivado> servidor;
    std::unique_ptr<OdbcDriver> driver;
};

TEST_F(OdbcReinicio, AfterARestartTheNextStatementsRunOnANewSession) {
    reiniciar();
    // Outside a transaction: a read and a write go through on a new session, without a word.
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(driver->execute(QStringLiteral("INSERT INTO r VALUES (2)")), 1);
    reiniciar();
    EXPECT_EQ(driver->execute(QStringLiteral("INSERT INTO r VALUES (3)")), 1);
    EXPECT_EQ(filas(), 3);
    // The session keeps the program's settings.
    EXPECT_EQ(driver->query(QStringLiteral("SELECT @@SESSION.lock_wait_timeout")).rows[0][0].toInt(),
              OdbcDriver::kLockSliceSeconds);
}

TEST_F(OdbcReinicio, InsideATransactionTheLossIsSaidInSpanishAndNothingIsReportedCommitted) {
    driver->begin();
    driver->execute(QStringLiteral("INSERT INTO r VALUES (2)"));
    reiniciar();
    QString texto;
    EXPECT_EQ(vbErrorNumberOf([&] { driver->execute(QStringLiteral("INSERT INTO r VALUES (3)")); }, &texto),
              3146);
    EXPECT_EQ(texto, ErrorTranslation::text(Failure::ConnectionLost));
    // Further statements of the dead transaction fail the same way; its commit is no success.
    EXPECT_EQ(vbErrorNumberOf([&] { driver->execute(QStringLiteral("INSERT INTO r VALUES (4)")); }), 3146);
    EXPECT_EQ(vbErrorNumberOf([&] { driver->commit(); }), 3146);
    EXPECT_FALSE(driver->inTransaction());
    // The next work runs on a new session; nothing of the lost transaction is there.
    EXPECT_EQ(filas(), 1);

    // The system's own "BEGIN" and "ROLLBACK" statements, and a rollback after the loss.
    driver->execute(QStringLiteral("BEGIN"));
    driver->execute(QStringLiteral("INSERT INTO r VALUES (5)"));
    reiniciar();
    EXPECT_EQ(vbErrorNumberOf([&] { driver->execute(QStringLiteral("INSERT INTO r VALUES (6)")); }), 3146);
    EXPECT_NO_THROW(driver->execute(QStringLiteral("ROLLBACK")));
    EXPECT_EQ(filas(), 1);
}

// The empty transaction a commit began for the next one goes with a session the server ends:
// a read then runs on a new session without a word, and a transaction begun on the lost one fails
// as one whose START TRANSACTION was lost, with nothing written.
TEST_F(OdbcReinicio, TheTransactionACommitBeganGoesWithTheSessionAndNothingElse) {
    OdbcDriver tercera(servidor->textoConexion());
    const auto perdida = [&](int desde) {
        const QString id =
            driver->query(QStringLiteral("SELECT CONNECTION_ID()")).rows.at(0).at(0).toString();
        for (int fila = desde; fila < desde + 3; ++fila) {
            driver->begin();
            driver->execute(QStringLiteral("INSERT INTO r VALUES (%1)").arg(fila));
            driver->commit();
        }
        tercera.execute(QStringLiteral("KILL ") + id);
    };
    perdida(2);
    EXPECT_EQ(filas(), 4);
    perdida(5);
    EXPECT_EQ(vbErrorNumberOf([&] {
                  driver->begin();
                  driver->execute(QStringLiteral("INSERT INTO r VALUES (8)"));
              }),
              3146);
    EXPECT_NO_THROW(driver->rollback());
    EXPECT_FALSE(driver->inTransaction());
    driver->begin();
    driver->execute(QStringLiteral("INSERT INTO r VALUES (9)"));
    driver->commit();
    EXPECT_EQ(filas(), 8);
}

TEST_F(OdbcReinicio, WhileTheServerIsDownTheLossIsSaidAndItsReturnIsFound) {
    servidor->detener();
    QString texto;
    EXPECT_EQ(vbErrorNumberOf([&] { filas(); }, &texto), 3146);
    EXPECT_EQ(texto, ErrorTranslation::text(Failure::ConnectionLost));
    EXPECT_EQ(vbErrorNumberOf([&] { filas(); }), 3146);
    servidor->iniciar();
    ASSERT_TRUE(servidor->iniciado());
    EXPECT_EQ(filas(), 1);
}

TEST_F(OdbcReinicio, AWriteLostOnTheWayIsSaidAndNotSentAgain) {
    // Another session holds the key our insert needs; while the insert waits, its session is
    // killed: the insert may as well have been done, so it is said lost and never sent twice.
    OdbcDriver otra(servidor->textoConexion());
    otra.begin();
    otra.execute(QStringLiteral("INSERT INTO r VALUES (7)"));
    const QString id = driver->query(QStringLiteral("SELECT CONNECTION_ID()")).rows.at(0).at(0).toString();
    std::thread verdugo([&] {
        OdbcDriver tercera(servidor->textoConexion());
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        tercera.execute(QStringLiteral("KILL ") + id);
    });
    QString texto;
    const long numero =
        vbErrorNumberOf([&] { driver->execute(QStringLiteral("INSERT INTO r VALUES (7)")); }, &texto);
    verdugo.join();
    EXPECT_EQ(numero, 3146);
    EXPECT_EQ(texto, ErrorTranslation::text(Failure::ConnectionLost));
    otra.rollback();
    // The next statement runs on a new session; the lost insert did not come back.
    EXPECT_EQ(filas(), 1);
}

}  // namespace
