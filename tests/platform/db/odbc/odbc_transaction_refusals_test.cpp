// Inside an open transaction on the server, a statement that would commit it by itself is refused
// before it is sent; after the server ended the caller's transaction (a deadlock), nothing but the
// caller's own end of it clears the refusal, a new BEGIN neither.
#include "platform/db/ErrorCodes.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "support/AvisoRegistrado.h"
#include "support/OdbcTestDatabase.h"
#include "support/QtPrinters.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>
#include <QThread>
#include <chrono>
#include <functional>
#include <thread>

using namespace platform::db;
using testsupport::OdbcTestDatabase;
using testsupport::vbErrorNumberOf;

namespace {

// Runs the driver against a live test database and checks which statements it lets through while a
// transaction is open. Each case opens a transaction by one of two routes, the connection's
// begin() or a plain BEGIN statement, tries the calls under test and then counts rows to see what
// the server kept. The derived fixture adds a second session and provokes a deadlock, so that the
// server drops the first session's transaction. Tables are made once for each test, not for each
// case, and so a case must leave or reset them as the next one expects.
class OdbcRechazos : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from this SetUp only and leaves db null; the test body is then not
        // run, but a derived SetUp goes on.
        if (!OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<OdbcTestDatabase>();
        // InnoDB is named because the tests need rollback and row locks. The primary key lets an
        // UPDATE by Id lock single rows.
        driver().execute(
            QStringLiteral("CREATE TABLE odbct_filas (Id INT PRIMARY KEY, Valor INT) ENGINE=InnoDB"));
        driver().execute(QStringLiteral("CREATE TABLE odbct_otra (Id INT) ENGINE=InnoDB"));
        // The single row makes a TRUNCATE visible: the count would fall from 1 to 0.
        driver().execute(QStringLiteral("INSERT INTO odbct_otra VALUES (1)"));
    }
    OdbcDriver &driver() { return db->driver(); }
    // Reads the first cell of the first row, so the query has to give one. It runs on the session
    // under test, and so sees that session's uncommitted rows, its @@in_transaction and its
    // CONNECTION_ID().
    long long contar(const QString &sql) { return driver().query(sql).rows.at(0).at(0).toLongLong(); }

    // How the caller opens and ends its transaction: through the connection, or with statements.
    enum class Forma { Conexion, Sentencias };
    // With Sentencias the driver gets nothing but the text, and must still know afterwards that a
    // transaction is open.
    void empezar(Forma forma) {
        if (forma == Forma::Conexion)
            driver().begin();
        else
            driver().execute(QStringLiteral("BEGIN"));
    }
    void confirmar(Forma forma) {
        if (forma == Forma::Conexion)
            driver().commit();
        else
            driver().execute(QStringLiteral("COMMIT"));
    }

    std::unique_ptr<OdbcTestDatabase> db;
};

TEST_F(OdbcRechazos, AStatementThatCommitsByItselfIsRefusedBeforeItIsSentAndNothingIsCommitted) {
    // The DROP behind a comment checks that leading text does not hide the verb. The temporary
    // table outlives the ROLLBACK of its own case, so the DROP TEMPORARY case that follows finds
    // it, and the second round can create it again.
    const struct {
        const char *sql;
        bool rechazada;
    } casos[] = {
        {"CREATE TABLE odbct_nueva (Id INT)", true},
        {"ALTER TABLE odbct_otra ADD COLUMN Nueva INT", true},
        {"DROP TABLE odbct_otra", true},
        {"/* nota */ DROP TABLE odbct_otra", true},
        {"TRUNCATE TABLE odbct_otra", true},
        {"RENAME TABLE odbct_otra TO odbct_renombrada", true},
        {"CREATE INDEX ix_otra ON odbct_otra (Id)", true},
        {"LOCK TABLES odbct_otra WRITE", true},
        {"BEGIN", true},
        {"START TRANSACTION", true},
        {"SET autocommit = 1", true},
        // A temporary table is the transaction's own: made and dropped inside it.
        {"CREATE TEMPORARY TABLE odbct_temporal (Id INT)", false},
        {"DROP TEMPORARY TABLE odbct_temporal", false},
    };
    for (const Forma forma : {Forma::Conexion, Forma::Sentencias}) {
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::string(caso.sql) + (forma == Forma::Conexion ? " / begin()" : " / BEGIN"));
            empezar(forma);
            // Row 1 goes in before the statement and row 2 after it. Had the statement committed,
            // row 1 would survive the rollback and the count of 0 below would fail.
            driver().execute(QStringLiteral("INSERT INTO odbct_filas VALUES (1, 1)"));
            QString dicho;
            const long numero =
                vbErrorNumberOf([&] { driver().execute(QString::fromUtf8(caso.sql)); }, &dicho);
            if (caso.rechazada) {
                EXPECT_EQ(numero, ErrorCode::ProviderFailure);
                EXPECT_EQ(dicho, QString::fromUtf8(OdbcDriver::kCommitsByItselfText));
            } else {
                EXPECT_EQ(numero, 0) << dicho.toStdString();
            }
            // The transaction goes on, and is undone whole.
            EXPECT_TRUE(driver().transactionOpen());
            // The server is asked too, because the driver's own answer alone would not show that
            // the server had ended the transaction.
            EXPECT_EQ(contar(QStringLiteral("SELECT @@in_transaction")), 1);
            driver().execute(QStringLiteral("INSERT INTO odbct_filas VALUES (2, 2)"));
            if (forma == Forma::Conexion)
                driver().rollback();
            else
                driver().execute(QStringLiteral("ROLLBACK"));
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM odbct_filas")), 0);
            // Nothing of the statement reached the server.
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM odbct_otra")), 1);
            // The two tables are those of SetUp: a CREATE let through would give 3, a DROP 1. The
            // temporary one is left out, so the count does not depend on whether the server lists
            // it here.
            EXPECT_EQ(
                contar(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = "
                                      "DATABASE() AND TABLE_NAME <> 'odbct_temporal'")),
                2);
            // An ADD COLUMN let through would give 2.
            EXPECT_EQ(
                contar(QStringLiteral("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                      "DATABASE() AND TABLE_NAME = 'odbct_otra'")),
                1);
        }
    }
    // Outside a transaction it commits as ever.
    driver().execute(QStringLiteral("CREATE TABLE odbct_nueva (Id INT)"));
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM odbct_nueva")), 0);
}

// The server ends this session's transaction at a deadlock with another session that wrote more.
class OdbcRechazosTrasPerdida : public OdbcRechazos {
protected:
    void SetUp() override {
        OdbcRechazos::SetUp();
        // The skip in the base SetUp does not leave this one; without the check, the next line
        // would use a null db.
        if (IsSkipped()) return;
        otra = std::make_unique<OdbcDriver>(db->databaseText());
        nuestra = contar(QStringLiteral("SELECT CONNECTION_ID()"));
    }
    // The caller's transaction begun: row 1 written, then the deadlock on row 2.
    void perder(Forma forma) {
        // Emptied and filled before empezar, so the rows are committed and the other session can
        // see and lock them.
        driver().execute(QStringLiteral("DELETE FROM odbct_filas"));
        driver().execute(
            QStringLiteral("INSERT INTO odbct_filas VALUES (1, 0), (2, 0), (3, 0), (4, 0), (5, 0)"));
        empezar(forma);
        // We hold row 1 and the other session then takes rows 2 to 5. It has changed four rows
        // against our one, and InnoDB rolls back the smaller transaction, which makes ours the
        // victim.
        driver().execute(QStringLiteral("UPDATE odbct_filas SET Valor = 1 WHERE Id = 1"));
        otra->begin();
        otra->execute(QStringLiteral("UPDATE odbct_filas SET Valor = 2 WHERE Id >= 2"));
        std::thread cruce([&] {
            OdbcDriver mira(db->databaseText());
            const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Waits until the server shows our session blocked on row 2, so that the request for
            // row 1 below closes the cycle. The time limit keeps the loop from running for ever if
            // that state is not seen.
            while (mira.query(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE "
                                             "trx_mysql_thread_id = %1 AND trx_state = 'LOCK WAIT'")
                                  .arg(nuestra))
                           .rows.at(0)
                           .at(0)
                           .toInt() == 0 &&
                   std::chrono::steady_clock::now() < limite)
                QThread::msleep(10);
            otra->execute(QStringLiteral("UPDATE odbct_filas SET Valor = 2 WHERE Id = 1"));
            otra->commit();
        });
        // Blocks on row 2 until the deadlock is resolved. The error is taken as a number so that
        // the join below is still reached: destroying a std::thread that was not joined ends the
        // program.
        const long numero = vbErrorNumberOf(
            [&] { driver().execute(QStringLiteral("UPDATE odbct_filas SET Valor = 1 WHERE Id = 2")); });
        cruce.join();
        ASSERT_EQ(numero, ErrorCode::RecordLocked) << "a deadlock";
    }
    std::unique_ptr<OdbcDriver> otra;
    long long nuestra = 0;
};

TEST_F(OdbcRechazosTrasPerdida, ABeginAfterTheLossIsRefusedAndOnlyTheCallersEndClearsIt) {
    const testsupport::SinAvisoDeEspera sinAviso;  // the other session waits on a thread of its own
    const QString deshecha = QString::fromUtf8(ErrorCode::TransactionUndoneText);
    const struct {
        const char *como;
        std::function<void(OdbcDriver &)> empezarOtraVez;
    } casos[] = {
        {"BEGIN", [](OdbcDriver &d) { d.execute(QStringLiteral("BEGIN")); }},
        {"START TRANSACTION", [](OdbcDriver &d) { d.execute(QStringLiteral("START TRANSACTION")); }},
        {"begin()", [](OdbcDriver &d) { d.begin(); }},
    };
    for (const Forma forma : {Forma::Conexion, Forma::Sentencias}) {
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::string(caso.como) + (forma == Forma::Conexion ? " / begin()" : " / BEGIN"));
            perder(forma);
            // A failed ASSERT inside perder returns from perder alone, so the test has to stop
            // itself here.
            if (HasFatalFailure()) return;
            // The caller takes up its work again as a new transaction: its second half alone.
            QString dicho;
            // Were this accepted, the second half of the caller's work could be committed without
            // the first, which the server has already undone.
            EXPECT_NE(vbErrorNumberOf([&] { caso.empezarOtraVez(driver()); }, &dicho), 0);
            EXPECT_EQ(dicho, deshecha);
            // The server has no transaction open now, so an INSERT that was sent would be
            // committed at once.
            EXPECT_NE(vbErrorNumberOf(
                          [&] { driver().execute(QStringLiteral("INSERT INTO odbct_filas VALUES (9, 1)")); },
                          &dicho),
                      0);
            EXPECT_EQ(dicho, deshecha);
            // The commit fails as well, which tells the caller that its work was not saved, and
            // this same failed call lifts the refusal.
            EXPECT_NE(vbErrorNumberOf([&] { confirmar(forma); }, &dicho), 0);
            EXPECT_EQ(dicho, deshecha);
            // Id 9 would come from the refused INSERT and Valor 1 from the undone first half; the
            // other session left Valor 2 in all five rows.
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM odbct_filas WHERE Id = 9 OR Valor = 1")),
                      0);
            // The caller's end cleared the refusal: the next transaction is one of its own.
            empezar(forma);
            driver().execute(QStringLiteral("INSERT INTO odbct_filas VALUES (9, 1)"));
            confirmar(forma);
            EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM odbct_filas WHERE Id = 9")), 1);
        }
    }
}

}  // namespace
