// Waits for another copy's lock on the Jet file: bounded for the whole statement and for the
// attempts of one operation, shown once they grow long, and ended with the Spanish lock message;
// and a disk that fills up in the middle of a transaction.
#include "platform/db/ErrorCodes.h"
#include "platform/db/ErrorTranslation.h"
#include "platform/db/JetFile.h"
#include "platform/db/LockWait.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/db/sqlite/SqliteErrors.h"
#include "platform/runtime/ErrorState.h"
#include "support/AvisoRegistrado.h"
#include "support/MaquinaOcupada.h"
#include "support/RegistroDeEsperas.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

using namespace platform;
using namespace platform::db;

namespace {

using testsupport::AvisoRegistrado;
using testsupport::EsperaAcotada;
using testsupport::RegistroDeEsperas;

// Another copy of the program holding the file's write lock.
struct HeldFile : dbtest::JetFile {
    HeldFile() {
        run({"CREATE TABLE T (Id LONG)"});
        other.open(path);
        other.beginTrans();
        other.execute("INSERT INTO T VALUES (1)");
    }
    Connection other;
};

long failureOf(const std::function<void()> &action, QString *text) {
    try {
        action();
    } catch (const VbError &e) {
        *text = e.description();
        return e.number();
    }
    return 0;
}

TEST(LockWait, TheBoundIsThirtySecondsUnlessATestShortensIt) {
    EXPECT_EQ(LockWait::limitMs(), 30000);
    {
        const EsperaAcotada corto(1200);
        EXPECT_EQ(LockWait::limitMs(), 1200);
    }
    EXPECT_EQ(LockWait::limitMs(), 30000);
}

// The file's lock held past the bound: the statement ends at the bound, with the Spanish text,
// after showing the notice from the second second on and serving the windows meanwhile.
TEST(LockWait, AStatementWaitsItsBoundShowsTheNoticeAndEndsInSpanish) {
    const EsperaAcotada corto(3000);
    HeldFile f;
    AvisoRegistrado notice;
    const RegistroDeEsperas esperas(BoundedWait::Kind::Lock);
    QElapsedTimer reloj;
    reloj.start();
    QString text;
    EXPECT_EQ(failureOf([&] { f.connection.execute("INSERT INTO T VALUES (2)"); }, &text),
              ErrorCode::FileLocked);
    EXPECT_GE(reloj.elapsed(), 3000);
    // It gave up at its deadline, not later.
    EXPECT_EQ(esperas.vencidas(), 1);
    esperas.comprobar();
    EXPECT_EQ(text, ErrorTranslation::text(ErrorTranslation::Failure::FileLocked));
    EXPECT_TRUE(text.contains(QStringLiteral("Otra terminal")));
    EXPECT_EQ(notice.eventos, QStringList({"mostrar", "ocultar"}));
    // About every 50 ms for the second that followed the notice.
    EXPECT_GT(notice.servidos, 5);
    f.other.rollbackTrans();
    EXPECT_EQ(f.connection.execute("INSERT INTO T VALUES (2)"), 1);
}

// A short wait shows nothing; a lock freed during the wait is no failure.
TEST(LockWait, ALockFreedDuringTheWaitIsNoFailureAndAShortWaitShowsNothing) {
    HeldFile f;
    AvisoRegistrado notice;
    QThread *liberar = QThread::create([&] {
        QThread::msleep(300);
        f.other.rollbackTrans();
    });
    liberar->start();
    EXPECT_EQ(f.connection.execute("INSERT INTO T VALUES (2)"), 1);
    liberar->wait();
    delete liberar;
    EXPECT_TRUE(notice.eventos.isEmpty());
}

// The attempts of one operation that retries share one bound: a second attempt after the first
// waited it all fails at once.
TEST(LockWait, TheAttemptsOfOneOperationShareOneBound) {
    const EsperaAcotada corto(500);
    HeldFile f;
    const LockWait::Operation operacion;
    RegistroDeEsperas esperas(BoundedWait::Kind::Lock);
    QElapsedTimer reloj;
    reloj.start();
    QString text;
    EXPECT_EQ(failureOf([&] { f.connection.execute("INSERT INTO T VALUES (2)"); }, &text),
              ErrorCode::FileLocked);
    EXPECT_GE(reloj.elapsed(), 500);
    EXPECT_TRUE(operacion.exhausted());
    EXPECT_EQ(esperas.vencidas(), 1);
    esperas.comprobar();
    esperas.limpiar();
    for (int intento = 0; intento < 5; ++intento)
        EXPECT_EQ(failureOf([&] { f.connection.execute("INSERT INTO T VALUES (2)"); }, &text),
                  ErrorCode::FileLocked);
    // Each was given nothing of the bound the first spent, and waited for nothing.
    const auto despues = esperas.esperas();
    EXPECT_EQ(despues.size(), 5u);
    for (const BoundedWait::Record &r : despues) {
        EXPECT_EQ(r.ending, BoundedWait::Ending::Deadline);
        EXPECT_EQ(r.grantedMs, 0);
        EXPECT_EQ(r.steps, 0);
    }
    esperas.comprobar();
    f.other.rollbackTrans();
}

// A wait that polls as the engine's busy handler does (a nap of a millisecond or so between tries)
// stands ready to run thousands of times on a busy machine before its deadline; only what the
// machine held it back after its deadline is excused, so what it does of its own once it gave up
// (here a sleep before the caller is told) is counted whole, however busy the machine was.
TEST(LockWait, WhatFollowsTheGiveUpOfAPollingWaitIsCountedHoweverBusyTheMachine) {
    const EsperaAcotada corto(1500);
    const RegistroDeEsperas esperas(BoundedWait::Kind::Lock);
    {
        const testsupport::MaquinaOcupada ocupada;
        LockWait::Statement statement;
        while (statement.again(LockWait::limitMs()))
            statement.pause(std::chrono::microseconds(QRandomGenerator::global()->bounded(200, 1500)));
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    const auto registros = esperas.esperas();
    ASSERT_EQ(registros.size(), 1u);
    EXPECT_EQ(registros[0].ending, BoundedWait::Ending::Deadline);
    EXPECT_GT(registros[0].steps, 100);
    // The sleep whole, but for what the machine held it back during its last nap before the
    // deadline.
    EXPECT_GE(registros[0].overrunMs, 1990);
}

// What the notice serves must not run a statement inside the one that waits.
TEST(LockWait, AStatementFromTheServedWindowsIsRefusedAndTheWaitGoesOn) {
    const EsperaAcotada corto(2500);
    HeldFile f;
    QString refused;
    BoundedWait::installNotice({[](const QString &, bool) {},
                                [&] {
                                    if (!refused.isEmpty()) return;
                                    try {
                                        f.connection.execute("SELECT Count(*) FROM T");
                                        refused = "ran";
                                    } catch (const VbError &e) {
                                        refused = e.description();
                                    }
                                }});
    QString text;
    EXPECT_EQ(failureOf([&] { f.connection.execute("INSERT INTO T VALUES (2)"); }, &text),
              ErrorCode::FileLocked);
    mMainTramvale::InstalarAvisoOtraTerminal();
    EXPECT_EQ(refused, "La base de datos está ocupada esperando a otra terminal.");
    f.other.rollbackTrans();
}

// Nor may they open or close a connection; one they destroy keeps its session (here the lock it
// holds) until the wait has ended, and lets it go then.
TEST(LockWait, TheServedWindowsMayNeitherOpenNorCloseAConnectionAndOneTheyDestroyLastsTheWait) {
    const QString ocupada = QStringLiteral("La base de datos está ocupada esperando a otra terminal.");
    const struct {
        const char *caso;
        std::function<void(std::optional<Connection> &otra, const QString &ruta)> servir;
        bool refused;
    } casos[] = {
        {"close", [](std::optional<Connection> &otra, const QString &) { otra->close(); }, true},
        {"open",
         [](std::optional<Connection> &, const QString &ruta) {
             Connection tercera;
             tercera.open(ruta);
         },
         true},
        {"destructor", [](std::optional<Connection> &otra, const QString &) { otra.reset(); }, false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const EsperaAcotada corto(2500);
        dbtest::JetFile f;
        f.run({"CREATE TABLE T (Id LONG)"});
        std::optional<Connection> otra;  // another copy, holding the file's write lock
        otra.emplace();
        otra->open(f.path);
        otra->beginTrans();
        otra->execute("INSERT INTO T VALUES (1)");
        std::optional<QString> servido;  // what the windows met, once
        BoundedWait::installNotice({[](const QString &, bool) {},
                                    [&] {
                                        if (servido) return;
                                        try {
                                            caso.servir(otra, f.path);
                                            servido = QString();
                                        } catch (const VbError &e) {
                                            servido = e.description();
                                        }
                                    }});
        QString text;
        EXPECT_EQ(failureOf([&] { f.connection.execute("INSERT INTO T VALUES (2)"); }, &text),
                  ErrorCode::FileLocked);
        mMainTramvale::InstalarAvisoOtraTerminal();
        EXPECT_EQ(servido, caso.refused ? ocupada : QString());
        EXPECT_EQ(otra.has_value(), caso.refused);
        if (otra) {
            EXPECT_TRUE(otra->isOpen());
            otra->rollbackTrans();
        }
        // The lock went with the session once the wait was over.
        EXPECT_EQ(f.connection.execute("INSERT INTO T VALUES (2)"), 1);
    }
}

// The disk fills up (the file may grow no further) in the middle of a transaction: the Spanish
// text, and nothing of it in the file.
TEST(DiskFull, ATransactionThatFillsTheDiskFailsInSpanishAndWritesNothing) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG, Texto MEMO)", "INSERT INTO T VALUES (1, 'antes')"});
    const QString row = QStringLiteral("INSERT INTO T VALUES (2, '%1')").arg(QString(4000, 'x'));
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Past the limit a write fails with EFBIG instead of ending the process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    limited.rlim_cur = rlim_t(QFileInfo(f.path).size() + 256 * 1024);
    long number = 0;
    QString text;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    try {
        f.connection.beginTrans();
        for (int i = 0; i < 2000; ++i) f.connection.execute(row);
        f.connection.commitTrans();
    } catch (const VbError &e) {
        number = e.number();
        text = e.description();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    // SQLite undid the transaction by itself: until the caller ends it, nothing passes for part of
    // it, nor begins anew in its place.
    EXPECT_TRUE(f.connection.inTransaction());
    const QString undone = QString::fromUtf8(ErrorCode::TransactionUndoneText);
    QString refused;
    EXPECT_EQ(failureOf([&] { f.connection.beginTrans(); }, &refused), ErrorCode::ProviderFailure);
    EXPECT_EQ(refused, undone);
    refused.clear();
    EXPECT_EQ(failureOf([&] { f.connection.execute("INSERT INTO T VALUES (4, 'suelta')"); }, &refused),
              ErrorCode::ProviderFailure);
    EXPECT_EQ(refused, undone);
    f.connection.rollbackTrans();
    EXPECT_FALSE(f.connection.inTransaction());
    if (f.connection.inTransaction()) f.connection.rollbackTrans();
    EXPECT_EQ(number, 3026);
    EXPECT_EQ(text, ErrorTranslation::text(ErrorTranslation::Failure::DiskFull));
    EXPECT_EQ(f.scalar("SELECT Count(*) FROM T"), QVariant(1));
    // The file works on once there is room again.
    f.run({"INSERT INTO T VALUES (3, 'despues')"});
    EXPECT_EQ(f.scalar("SELECT Count(*) FROM T"), QVariant(2));
}

TEST(ErrorTranslation, SqliteCodesBecomeJetNumbersAndSpanishTexts) {
    using ErrorTranslation::Failure;
    const struct {
        int code;
        int systemErrno;
        std::optional<Failure> failure;
        long number;
    } casos[] = {
        {SQLITE_FULL, 0, Failure::DiskFull, 3026},
        {SQLITE_IOERR_WRITE, 0, Failure::DiskFull, 3026},
        {SQLITE_IOERR_TRUNCATE, ENOSPC, Failure::DiskFull, 3026},
        {SQLITE_IOERR_FSYNC, EDQUOT, Failure::DiskFull, 3026},
        {SQLITE_READONLY, 0, Failure::ReadOnly, 3027},
        {SQLITE_READONLY_DBMOVED, 0, Failure::ReadOnly, 3027},
        {SQLITE_TOOBIG, 0, Failure::DataTooLong, 3163},
        {SQLITE_BUSY, 0, Failure::FileLocked, 3050},
        {SQLITE_BUSY_SNAPSHOT, 0, Failure::FileLocked, 3050},
        {SQLITE_IOERR_READ, EIO, std::nullopt, 0},
        {SQLITE_CONSTRAINT_UNIQUE, 0, std::nullopt, 0},
    };
    for (const auto &c : casos) {
        const auto failure = SqliteErrors::failureOf(c.code, c.systemErrno);
        EXPECT_EQ(failure, c.failure) << c.code;
        if (!failure) continue;
        EXPECT_EQ(ErrorTranslation::number(*failure), c.number) << c.code;
        EXPECT_FALSE(ErrorTranslation::text(*failure).isEmpty());
    }
}

}  // namespace
