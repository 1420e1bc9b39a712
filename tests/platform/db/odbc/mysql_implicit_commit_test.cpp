// Which statements the server commits the open transaction for by itself.
#include "platform/db/mysql/MySqlImplicitCommit.h"

#include <gtest/gtest.h>

namespace {

TEST(MySqlImplicitCommit, DefinitionsLocksAndBeginsCommitRowsAndTemporaryTablesDoNot) {
    const struct {
        const char *sql;
        bool commits;
    } cases[] = {
        {"CREATE TABLE t (Id INT)", true},
        {"  create table t SELECT * FROM u", true},
        {"CREATE INDEX ix ON t (Id)", true},
        {"CREATE OR REPLACE VIEW v AS SELECT 1", true},
        {"ALTER TABLE t ADD COLUMN c INT", true},
        {"DROP TABLE IF EXISTS t", true},
        {"DROP PROCEDURE p", true},
        {"RENAME TABLE t TO u", true},
        {"TRUNCATE TABLE t", true},
        {"LOCK TABLES t WRITE", true},
        {"ANALYZE TABLE t", true},
        {"OPTIMIZE TABLE t", true},
        {"FLUSH TABLES", true},
        {"GRANT SELECT ON t TO x", true},
        {"LOAD INDEX INTO CACHE t", true},
        {"BEGIN", true},
        {"begin work;", true},
        {"START TRANSACTION", true},
        {"START TRANSACTION READ ONLY", true},
        {"SET autocommit = 1", true},
        {"SET @@SESSION.AUTOCOMMIT = 1", true},
        {"SET PASSWORD = PASSWORD('x')", true},
        {"CREATE TEMPORARY TABLE t (Id INT)", false},
        {"CREATE OR REPLACE TEMPORARY TABLE t (Id INT)", false},
        {"DROP TEMPORARY TABLE IF EXISTS t", false},
        {"SELECT * FROM t", false},
        {"INSERT INTO t VALUES ('CREATE TABLE')", false},
        {"UPDATE t SET c = 'DROP'", false},
        {"DELETE FROM t", false},
        {"CALL p(1)", false},
        {"SAVEPOINT s", false},
        {"RELEASE SAVEPOINT s", false},
        {"ROLLBACK TO SAVEPOINT s", false},
        {"COMMIT", false},
        {"ROLLBACK", false},
        {"SET SESSION sql_mode = ''", false},
        {"SET @nota = 'autocommit'", false},
        {"USE otra", false},
        {"LOAD DATA INFILE 'f' INTO TABLE t", false},
        {"", false},
        // Comments are passed over; an executable comment's content is code.
        {"/* nota */ CREATE TABLE t (Id INT)", true},
        {"-- x\nDROP TABLE t", true},
        {"# x\n  TRUNCATE TABLE t", true},
        {"/* it's */ BEGIN", true},
        {"CREATE /* TEMPORARY */ TABLE t (Id INT)", true},
        {"/*!40101 SET autocommit = 1 */", true},
        {"/*!DROP TABLE t*/", true},
        {"/*M!100100 LOCK TABLES t WRITE */", true},
        {"/*!40101 CREATE */ TEMPORARY TABLE t (Id INT)", false},
        {"/* DROP TABLE t */ SELECT 1", false},
        {"-- DROP TABLE t\nSELECT 1", false},
        {"# CREATE TABLE t\nDELETE FROM t", false},
        {"/* CREATE TABLE t", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::db::mysql::commitsByItself(QString::fromUtf8(c.sql)), c.commits) << c.sql;
}

}  // namespace
