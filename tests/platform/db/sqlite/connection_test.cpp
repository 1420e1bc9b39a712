// Opening connections from their texts, and the failures of opening.
#include "platform/db/ErrorCodes.h"
#include "platform/db/JetFile.h"
#include "platform/db/jet/JetDialect.h"
#include "platform/db/sqlite/SqliteDriver.h"
#include "platform/runtime/ErrorState.h"
#include "support/SqlCapture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <QThread>

using namespace platform;
using namespace platform::db;

namespace {

// Connections are opened, shared, blocked and copied here on real database files, and failures are
// told apart by the number of the VbError they raise. The helper turns an attempt to open into
// such a number, with 0 for success, and writes the description only when opening fails. Tests
// about locks and attached files use a second connection to the same file or to another one. In
// these the order of steps matters, since a lock lasts from the write in a transaction to its
// commit, and a file is attached by the first statement that reads it.
long openError(const QString &text, QString *description = nullptr) {
    Connection c;
    try {
        c.open(text);
    } catch (const VbError &e) {
        if (description) *description = e.description();
        return e.number();
    }
    return 0;
}

TEST(ConnectionTest, OpensByJetTextOrBarePathWithoutRegardToCase) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG)"});
    // A Jet text with the name in another case, a bare path, and a text with a setting besides the
    // source. The insert below works only if each leads to the file that holds T.
    for (const QString &text :
         {dbtest::JetFile::jetText(f.dir.file("ss.MDB")), f.path, "Data Source=" + f.path + ";Mode=16"}) {
        Connection c;
        c.open(text);
        EXPECT_EQ(c.state(), AdoState::Open) << text.toStdString();
        EXPECT_EQ(c.dialect(), Dialect::Jet);
        EXPECT_EQ(c.execute("INSERT INTO T VALUES (1)"), 1);
    }
}

TEST(ConnectionTest, MissingFileAndNonDatabaseFileFailWithoutShowingThePassword) {
    testsupport::TempDir dir;
    QString description;
    EXPECT_EQ(openError(dbtest::JetFile::jetText(dir.file("falta.mdb")), &description),
              ErrorCode::ProviderFailure);
    EXPECT_FALSE(description.contains("clave"));
    QFile text(dir.file("texto.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Long enough to be read as a database page, but without the header every SQLite file starts
    // with.
    text.write(QByteArray(8192, 'x'));
    // Closing puts the buffered bytes into the file before it is opened as a database.
    text.close();
    EXPECT_EQ(openError(dbtest::JetFile::jetText(dir.file("texto.mdb")), &description),
              ErrorCode::NotADatabase);
    EXPECT_FALSE(description.contains("clave"));
    // Creates a file of no bytes. SQLite by itself takes one for a new, empty database, so
    // refusing it is a rule of the connection.
    QFile(dir.file("vacio.mdb")).open(QIODevice::WriteOnly);
    EXPECT_EQ(openError(dir.file("vacio.mdb")), ErrorCode::NotADatabase);
    // A bare name is a data source, as the MySQL set-up writes it.
    EXPECT_EQ(openError("fuente_inexistente;"), ErrorCode::DataSourceNotFound);
}

TEST(ConnectionTest, StatementHookSeesEveryStatementSentInOrderFailedOnesToo) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG)"});
    {
        // Starts after the table is made, so CREATE TABLE is not in the expected list, and ends
        // with the block.
        testsupport::SqlCapture capture(f.connection);
        f.connection.execute("INSERT INTO T (Id) VALUES (1)");
        Recordset rs;
        rs.open("SELECT Id FROM T", f.connection);
        // Sends the same text again, which is why the SELECT is expected twice.
        rs.requery();
        EXPECT_THROW(f.connection.execute("SELECT * FROM NoHay"), VbError);
        EXPECT_EQ(capture.statements(), QStringList({"INSERT INTO T (Id) VALUES (1)", "SELECT Id FROM T",
                                                     "SELECT Id FROM T", "SELECT * FROM NoHay"}));
        // The search ignores case: both reads of T match, while "INTO T" and "FROM NoHay" do not.
        EXPECT_EQ(capture.containing("from t").size(), 2);
    }
    // Without a capture the statements go unrecorded and nothing is called.
    EXPECT_NO_THROW(f.connection.execute("INSERT INTO T (Id) VALUES (2)"));
}

TEST(ConnectionTest, ClosedConnectionRefusesWork) {
    Connection c;
    const auto number = [](auto action) {
        try {
            action();
        } catch (const VbError &e) {
            return e.number();
        }
        // A long, because every return of the lambda must have the type of the error number.
        return 0L;
    };
    EXPECT_EQ(number([&] { c.execute("SELECT 1"); }), ErrorCode::ObjectClosed);
    EXPECT_EQ(number([&] { c.beginTrans(); }), ErrorCode::ObjectClosed);
    EXPECT_EQ(c.state(), AdoState::Closed);
}

// The inner rollback takes back only the 2, and the outer commit keeps the 1. A sum of 3 would
// mean the inner part survived, a Null that the outer part was lost with it. The commit after that
// finds no transaction left and must throw.
TEST(ConnectionTest, NestedTransactionsRollBackTheirOwnPart) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG)"});
    f.connection.beginTrans();
    f.run({"INSERT INTO T VALUES (1)"});
    f.connection.beginTrans();
    f.run({"INSERT INTO T VALUES (2)"});
    f.connection.rollbackTrans();
    f.connection.commitTrans();
    EXPECT_EQ(f.scalar("SELECT Sum(Id) FROM T"), QVariant(1));
    EXPECT_THROW(f.connection.commitTrans(), VbError);
}

TEST(ConnectionTest, WriterBlockedPastTheTimeoutGetsTheLockError) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG)"});
    Connection other;
    other.open(f.path);
    // Set on the connection that will have to wait, so the test does not sit through the usual
    // timeout.
    dynamic_cast<SqliteDriver &>(other.driver()).setBusyTimeout(50);
    f.connection.beginTrans();
    // SQLite lets one connection write at a time, and this uncommitted row keeps the write lock
    // until the commit below.
    f.run({"INSERT INTO T VALUES (1)"});
    try {
        other.execute("INSERT INTO T VALUES (2)");
        // Without this, a write that went through would pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), ErrorCode::FileLocked);
    }
    f.connection.commitTrans();
    // The same statement works once the lock is gone, so the error left the connection usable.
    EXPECT_EQ(other.execute("INSERT INTO T VALUES (2)"), 1);
}

// A file a statement reads through IN is attached with the durability of its connection: a
// family database's commits are on the disk when they return, the temporary database's are not
// waited for, and neither is ever left to a power loss unguarded (off).
TEST(ConnectionTest, FilesAttachedThroughInCommitAsTheirConnection) {
    dbtest::JetFile otra(QStringLiteral("Otra.mdb"));
    otra.run({"CREATE TABLE X (Id LONG)"});
    // SQLite keeps the synchronous setting for each attached file, so it is asked by schema name.
    // The -1 for no answer matches neither expected level.
    const auto nivel = [](Connection &c, const QString &esquema) {
        sqlite3_stmt *st = nullptr;
        const QByteArray sql = ("PRAGMA " + esquema + ".synchronous").toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(dynamic_cast<SqliteDriver &>(c.driver()).handle(), sql.constData(), -1,
                                     &st, nullptr),
                  SQLITE_OK);
        const int valor = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return valor;
    };
    const struct {
        Durability durabilidad;
        // SQLite's own levels: 2 is full, 1 is normal and 0 is off.
        int esperado;
    } casos[] = {{Durability::Full, 2}, {Durability::Scratch, 1}};
    for (const auto &caso : casos) {
        testsupport::TempDir dir;
        createJetDatabase(dir.file("SS.mdb"));
        Connection c;
        c.open(dir.file("SS.mdb"), caso.durabilidad);
        // Has to come before the levels are read: this statement attaches the other file, and
        // until then its alias names nothing.
        c.execute("SELECT COUNT(*) FROM X IN '" + otra.path + "'");
        EXPECT_EQ(nivel(c, "main"), caso.esperado);
        EXPECT_EQ(nivel(c, jet::attachmentAlias(otra.path)), caso.esperado);
    }
}

// A transaction takes the write lock of its own file only: a file an earlier statement read through
// IN (the temporary database) stays free for its own connection, and is read again afterwards.
TEST(ConnectionTest, ATransactionDoesNotLockAFileReadThroughInBeforeIt) {
    dbtest::JetFile otra(QStringLiteral("Temporal.mdb"));
    otra.run({"CREATE TABLE X (Id LONG)", "INSERT INTO X VALUES (7)"});
    // If the transaction did hold this file, the writes below would fail soon instead of waiting.
    dynamic_cast<SqliteDriver &>(otra.connection.driver()).setBusyTimeout(50);
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG)"});
    const QString leer = "SELECT COUNT(*) FROM T WHERE Id NOT IN (SELECT Id FROM X IN '" + otra.path + "')";
    // T is still empty, so the count is 0. The read matters for attaching the other file before
    // the transaction begins.
    EXPECT_EQ(f.scalar(leer), QVariant(0));
    f.connection.beginTrans();
    f.run({"INSERT INTO T VALUES (1)"});
    EXPECT_NO_THROW(otra.run({"CREATE TABLE Grilla (Id LONG)", "INSERT INTO X VALUES (8)"}));
    f.connection.commitTrans();
    // T now holds 1 and the other file 7 and 8, so one row is not among them.
    EXPECT_EQ(f.scalar(leer), QVariant(1));
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM X IN '" + otra.path + "'"), QVariant(2));
}

TEST(ConnectionTest, CopyTakesWhatAnotherConnectionWroteAndNotYetCheckpointed) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE T (Id LONG)", "INSERT INTO T VALUES (1)"});
    const QString copy = f.dir.file("COBROSPAGOS.MDB");
    copyJetDatabase(f.path, copy);
    // Written while the connection stays open, so the row may still be only in the write-ahead log
    // and not in the main file.
    f.run({"INSERT INTO T VALUES (2)"});
    copyJetDatabase(f.path, copy);  // replaces the earlier copy
    Connection c;
    c.open(dbtest::JetFile::jetText(copy));
    Recordset rs;
    rs.open("SELECT Sum(Id) FROM T", c);
    // 1 + 2. A sum of 1 would mean the second copy missed the new row or left the earlier copy in
    // place.
    EXPECT_EQ(rs.field(0).value(), QVariant(3));
    EXPECT_THROW(copyJetDatabase(f.dir.file("falta.mdb"), copy), VbError);
}

// Several programs share one file: concurrent writers must not lose rows.
TEST(ConnectionTest, ConcurrentWritersOnOneFileLoseNoRows) {
    dbtest::JetFile f;
    f.run({"CREATE TABLE Log (ID COUNTER, Quien LONG, Texto TEXT(50))"});
    constexpr int kWriters = 8, kRows = 100;
    std::vector<QThread *> threads;
    std::atomic<int> failures = 0;
    for (int w = 0; w < kWriters; ++w) {
        // The writer's number is captured by value because the loop goes on changing it. The rest
        // is captured by reference and outlives the threads, which are waited for below.
        threads.push_back(QThread::create([&, w] {
            try {
                Connection c;
                c.open(dbtest::JetFile::jetText(f.path));
                for (int i = 0; i < kRows; ++i) {
                    // Rows go in by tens: begun at 0 and committed at 9, then 10 and 19. Each
                    // writer makes ten transactions, so the others get their turn between them.
                    if (i % 10 == 0) c.beginTrans();
                    c.execute(QStringLiteral("INSERT INTO Log (Quien, Texto) VALUES (%1, 'fila %2')")
                                  .arg(w)
                                  .arg(i));
                    if (i % 10 == 9) c.commitTrans();
                }
            } catch (const VbError &) {
                // Counted here because an exception leaving the thread would end the whole
                // program.
                ++failures;
            }
        }));
        threads.back()->start();
    }
    for (QThread *t : threads) {
        // A QThread must have finished before it is deleted.
        t->wait();
        delete t;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM Log"), QVariant(kWriters * kRows));
    // With 800 rows counted above, a highest ID of 800 shows that the counter left no gaps between
    // writers.
    EXPECT_EQ(f.scalar("SELECT Max(ID) FROM Log"), QVariant(kWriters * kRows));
}

}  // namespace
