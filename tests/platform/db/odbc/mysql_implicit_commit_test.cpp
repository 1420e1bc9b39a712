// Which statements the server commits the open transaction for by itself: one table, read by the
// check alone and, for the rows the test server can run, confirmed against the server and through
// the driver, which refuses them inside a transaction before they are sent.
#include "platform/db/ErrorCodes.h"
#include "platform/db/mysql/MySqlImplicitCommit.h"
#include "platform/db/odbc/OdbcDriver.h"
#include "support/OdbcRawConnection.h"
#include "support/OdbcTestDatabase.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace platform::db;

namespace {

struct Sentencia {
    const char *sql;
    bool confirma;    // the server commits the open transaction for it, or may
    bool enServidor;  // run against the test server (it touches nothing outside the test's database)
};

constexpr bool S = true;
constexpr bool N = false;

// clang-format off
const Sentencia kSentencias[] = {
    // Definitions, locks, maintenance, plugins and accounts commit, and so does a new transaction.
    {"CREATE TABLE nueva (Id INT)", true, S},
    {"  create table nueva_copia SELECT * FROM t", true, S},
    {"CREATE INDEX ix ON t (Id)", true, S},
    {"CREATE INDEX temporary ON t (c)", true, S},  // "temporary" is the index's name
    {"CREATE OR REPLACE VIEW v AS SELECT 1", true, S},
    {"CREATE TEMPORARY SEQUENCE sq", true, S},
    {"ALTER TABLE t ADD COLUMN d INT", true, S},
    {"DROP TABLE IF EXISTS nada", true, S},
    {"DROP PROCEDURE IF EXISTS nada", true, S},
    {"RENAME TABLE u TO u2", true, S},
    {"TRUNCATE TABLE t", true, S},
    {"LOCK TABLES t WRITE", true, S},
    {"ANALYZE TABLE t", true, S},
    {"ANALYZE NO_WRITE_TO_BINLOG TABLE t", true, S},
    {"CHECK TABLE t", true, S},
    {"INSTALL SONAME 'tramvale_ninguno'", true, S},
    {"UNINSTALL PLUGIN tramvale_ninguno", true, S},
    {"SET PASSWORD FOR 'tramvale_nadie'@'localhost' = PASSWORD('x')", true, S},
    {"SET DEFAULT ROLE NONE FOR 'tramvale_nadie'@'localhost'", true, S},
    {"SET STATEMENT max_statement_time = 10 FOR CREATE TABLE nueva_set (Id INT)", true, S},
    {"BEGIN", true, S},
    {"begin work;", true, S},
    {"START TRANSACTION", true, S},
    {"START TRANSACTION READ ONLY", true, S},
    {"FLUSH TABLES", true, N},
    {"OPTIMIZE TABLE t", true, N},  // on an InnoDB table the connector misreads the answer
    {"GRANT SELECT ON t TO x", true, N},
    {"SET PASSWORD = PASSWORD('x')", true, N},
    {"BACKUP STAGE START", true, N},
    // Documented to commit; the server of the tests (10.11) does not: refused all the same.
    {"LOAD INDEX INTO CACHE t", true, N},
    {"CACHE INDEX t IN default", true, N},
    // Autocommit turned on commits when it was off: the session's value is not known here.
    {"SET autocommit = 1", true, N},
    {"SET @@SESSION.AUTOCOMMIT = 1", true, N},
    {"SET sql_mode = '', autocommit = ON", true, N},
    {"SET autocommit = 0; SET autocommit = 1", true, S},
    // What a prepared statement holds is not in the text.
    {"EXECUTE s", true, N},
    {"EXECUTE IMMEDIATE 'SELECT 1'", true, N},
    {"PREPARE s FROM 'CREATE TABLE nueva_preparada (Id INT)'; EXECUTE s", true, N},
    // A text of several statements: any of them, or an end of the transaction after the first.
    {"SELECT 1; DROP TABLE IF EXISTS nada", true, S},
    {"INSERT INTO t (Id) VALUES (1); CREATE TABLE nueva_segunda (Id INT)", true, S},
    {"SET @a = 1; /* x */ ALTER TABLE t ADD COLUMN e INT", true, S},
    {"SELECT 1; COMMIT", true, N},
    {"UPDATE t SET c = 'x'; ROLLBACK", true, N},
    // A compound statement commits for what its body runs.
    {"BEGIN NOT ATOMIC CREATE TABLE nueva_bloque (Id INT); END", true, S},
    {"BEGIN NOT ATOMIC IF 1 THEN COMMIT; END IF; END", true, S},
    {"IF 1 THEN DROP TABLE IF EXISTS nada; END IF", true, S},

    // A temporary table is the transaction's own; rows are read and written; the caller follows its
    // own savepoints and ends.
    {"CREATE TEMPORARY TABLE temporal (Id INT)", false, S},
    {"CREATE OR REPLACE TEMPORARY TABLE temporal (Id INT)", false, S},
    {"DROP TEMPORARY TABLE IF EXISTS temporal", false, S},
    {"SELECT * FROM t", false, S},
    {"INSERT INTO t (c) VALUES ('CREATE TABLE')", false, S},
    {"UPDATE t SET c = 'DROP'", false, S},
    {"DELETE FROM t", false, S},
    {"CALL p(1)", false, S},
    {"SAVEPOINT s", false, S},
    {"RELEASE SAVEPOINT s", false, N},
    {"ROLLBACK TO SAVEPOINT s", false, N},
    {"COMMIT", false, N},
    {"ROLLBACK", false, N},
    {"USE otra", false, N},
    {"LOAD DATA INFILE 'f' INTO TABLE t", false, N},
    {"UNLOCK TABLES", false, S},
    {"CHECKSUM TABLE t", false, S},
    {"ANALYZE SELECT * FROM t", false, S},
    {"ANALYZE FORMAT=JSON UPDATE t SET c = 'x'", false, S},
    {"PREPARE s FROM 'CREATE TABLE nueva_preparada (Id INT)'", false, S},
    {"DROP PREPARE s", false, N},
    {"", false, N},
    // Settings that commit nothing: autocommit turned off, a user variable, a role.
    {"SET autocommit = 0", false, S},
    {"SET SESSION autocommit = OFF", false, S},
    {"SET @autocommit = 1", false, S},
    {"SET @nota = 'autocommit'", false, S},
    {"SET ROLE NONE", false, S},
    {"SET SESSION sql_mode = ''", false, N},
    {"SET STATEMENT max_statement_time = 10 FOR UPDATE t SET c = 'y'", false, S},
    // Several statements, none of which commits; a semicolon in a value, a name or a comment.
    {"SELECT 1; SELECT 2", false, S},
    {"SELECT 1;", false, S},
    {"SELECT 'x; DROP TABLE t'", false, S},
    {"SELECT 1 AS `x; DROP TABLE t`", false, S},
    {"SELECT 1 -- ; DROP TABLE t", false, S},
    {"BEGIN NOT ATOMIC SELECT 1; END", false, S},
    {"IF 1 THEN UPDATE t SET c = 'z'; END IF", false, S},

    // Comments are passed over; an executable comment's content is code.
    {"/* nota */ CREATE TABLE t (Id INT)", true, N},
    {"-- x\nDROP TABLE t", true, N},
    {"# x\n  TRUNCATE TABLE t", true, N},
    {"/* it's */ BEGIN", true, N},
    {"CREATE /* TEMPORARY */ TABLE t (Id INT)", true, N},
    {"/*!40101 SET autocommit = 1 */", true, N},
    {"/*!DROP TABLE t*/", true, N},
    {"/*M!100100 LOCK TABLES t WRITE */", true, N},
    {"/*!40101 CREATE */ TEMPORARY TABLE t (Id INT)", false, N},
    {"/* DROP TABLE t */ SELECT 1", false, N},
    {"-- DROP TABLE t\nSELECT 1", false, N},
    {"# CREATE TABLE t\nDELETE FROM t", false, N},
    {"/* CREATE TABLE t", false, N},
};
// clang-format on

TEST(MySqlImplicitCommit, WhatCommitsByItselfIsToldFromTheTextAndWhatDoesNotPasses) {
    for (const Sentencia &s : kSentencias)
        EXPECT_EQ(mysql::commitsByItself(QString::fromUtf8(s.sql)), s.confirma) << s.sql;
}

// The server runs several statements in one text when the data source allows it, as a shop's may.
constexpr const char *kVariasSentencias = "OPTION=67108867";

// The connector keeps a kilobyte it never frees for each session that allows several statements: not
// the program's to free, so the leak checker passes over what the connect takes.
template <typename Connect>
auto conectarConVariasSentencias(Connect connect) {
#if defined(__SANITIZE_ADDRESS__)
    const __lsan::ScopedDisabler fugasDelConector;
#endif
    return connect();
}

class MySqlImplicitCommitEnServidor : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::OdbcTestDatabase::available()) GTEST_SKIP() << "TRAMVALE_TEST_DSN is not set";
        db = std::make_unique<testsupport::OdbcTestDatabase>();
        const QString texto = db->databaseText() + QLatin1String(kVariasSentencias);
        driver = conectarConVariasSentencias([&] { return std::make_unique<OdbcDriver>(texto); });
        crudo = conectarConVariasSentencias(
            [&] { return std::make_unique<testsupport::OdbcRawConnection>(texto); });
        for (const char *sql :
             {"CREATE TABLE t (Id INT, c VARCHAR(20)) ENGINE=InnoDB", "CREATE TABLE u (Id INT) ENGINE=InnoDB",
              "CREATE TABLE marca (Id INT) ENGINE=InnoDB", "CREATE PROCEDURE p(x INT) SELECT x"})
            driver->execute(QString::fromUtf8(sql));
    }
    long long marcas() {
        return crudo->cellByCell(QStringLiteral("SELECT COUNT(*) FROM marca")).at(0).at(0).toLongLong();
    }
    // What a row may have left on a session, outside any transaction.
    const QStringList limpieza = {QStringLiteral("ROLLBACK"), QStringLiteral("UNLOCK TABLES"),
                                  QStringLiteral("SET autocommit = 1"), QStringLiteral("DELETE FROM marca"),
                                  QStringLiteral("DROP TEMPORARY TABLE IF EXISTS temporal")};
    void limpiar() {
        for (const QString &sql : limpieza) driver->executeBound(sql, {});
        ASSERT_TRUE(crudo->run(limpieza.join(u';')));
    }

    std::unique_ptr<testsupport::OdbcTestDatabase> db;
    std::unique_ptr<OdbcDriver> driver;
    // A session of the test's own, where a text goes to the server as it is.
    std::unique_ptr<testsupport::OdbcRawConnection> crudo;
};

TEST_F(MySqlImplicitCommitEnServidor, TheServerCommitsForWhatTheDriverRefusesInsideATransaction) {
    const QString rechazo = QString::fromUtf8(OdbcDriver::kCommitsByItselfText);
    for (const Sentencia &s : kSentencias) {
        if (!s.enServidor) continue;
        SCOPED_TRACE(s.sql);
        const QString sql = QString::fromUtf8(s.sql);

        // Through the driver: refused before it is sent, or run inside the transaction, which goes on.
        driver->begin();
        driver->execute(QStringLiteral("INSERT INTO marca VALUES (1)"));
        QString dicho;
        const long numero = testsupport::vbErrorNumberOf([&] { driver->execute(sql); }, &dicho);
        if (s.confirma) {
            EXPECT_EQ(numero, ErrorCode::ProviderFailure);
            EXPECT_EQ(dicho, rechazo);
        } else {
            EXPECT_EQ(numero, 0) << dicho.toStdString();
        }
        EXPECT_TRUE(driver->transactionOpen());
        driver->rollback();
        EXPECT_EQ(marcas(), 0);
        limpiar();

        // What passed leaves the driver outside any transaction, as it was.
        if (!s.confirma) {
            EXPECT_EQ(testsupport::vbErrorNumberOf([&] { driver->execute(sql); }, &dicho), 0)
                << dicho.toStdString();
            limpiar();
            EXPECT_EQ(testsupport::vbErrorNumberOf([&] { driver->begin(); }, &dicho), 0)
                << dicho.toStdString();
            driver->rollback();
        }

        // Sent as it is, past the driver: the mark written before it outlives the rollback exactly when
        // the server committed. A statement commits before it runs, even one that then fails.
        crudo->run(QStringLiteral("START TRANSACTION; INSERT INTO marca VALUES (1)"));
        crudo->run(sql);
        crudo->run(QStringLiteral("ROLLBACK; UNLOCK TABLES"));
        EXPECT_EQ(marcas(), s.confirma ? 1 : 0);
        limpiar();
    }
}

// A text of several statements that reads first is looked into through every way a read goes.
TEST_F(MySqlImplicitCommitEnServidor, EveryReadRefusesATextThatGoesOnToCommit) {
    const QString sql = QStringLiteral("SELECT 1; DROP TABLE u");
    driver->begin();
    driver->execute(QStringLiteral("INSERT INTO marca VALUES (1)"));
    EXPECT_EQ(testsupport::vbErrorNumberOf([&] { driver->query(sql); }), ErrorCode::ProviderFailure);
    EXPECT_EQ(testsupport::vbErrorNumberOf([&] { driver->queryForward(sql); }), ErrorCode::ProviderFailure);
    driver->rollback();
    EXPECT_EQ(marcas(), 0);
    EXPECT_EQ(driver->queryBound(QStringLiteral("SELECT COUNT(*) FROM u"), {}).rows.at(0).at(0).toLongLong(),
              0);
}

}  // namespace
