// Which statements write rows, and so may wait for rows other sessions hold one after another: those
// go bounded as a whole by what is left of their wait.
#include "platform/db/mysql/MySqlRowWrites.h"

#include <gtest/gtest.h>

namespace {

using platform::db::mysql::writesRows;

TEST(MySqlRowWrites, OnlyWritesOfRowsAreTold) {
    const struct {
        const char *sql;
        bool writes;
    } cases[] = {
        {"INSERT INTO t (a) VALUES (1)", true},
        {"  update t SET a = 1 WHERE id = 2", true},
        {"DELETE FROM t WHERE id = 2", true},
        {"Replace INTO t VALUES (1)", true},
        {"INSERT INTO t (a) VALUES (1) RETURNING id", true},
        {"SELECT a FROM t WHERE id = 1", false},
        // A read that locks what it reads goes as written: the connector cannot read the answer of
        // a read sent bounded.
        {"SELECT a FROM t WHERE id = 1 LOCK IN SHARE MODE", false},
        {"SELECT GET_LOCK('x', 1)", false},  // a lock by name bounds its own wait
        {"UPDATEt SET a = 1", false},
        {"INSERTS", false},
        {"CREATE TABLE t (a INT)", false},
        {"SET @a = 1", false},
        {"COMMIT", false},
        {"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(writesRows(QString::fromUtf8(c.sql)), c.writes) << c.sql;
}

}  // namespace
