// Which statements may wait for rows other sessions hold, one after another, and so go bounded as a
// whole by what is left of their wait: writes of rows and reads that lock what they read.
#include "platform/db/mysql/MySqlRowWaits.h"

#include <gtest/gtest.h>

namespace {

using platform::db::mysql::mayWaitForRows;

TEST(MySqlRowWaits, WritesOfRowsAndLockingReadsMayWaitForRows) {
    const struct {
        const char *sql;
        bool waits;
    } cases[] = {
        {"INSERT INTO t (a) VALUES (1)", true},
        {"  update t SET a = 1 WHERE id = 2", true},
        {"DELETE FROM t WHERE id = 2", true},
        {"Replace INTO t VALUES (1)", true},
        {"SELECT a FROM t WHERE id = 1 LOCK IN SHARE MODE", true},
        {"SELECT a FROM t WHERE id = 1 for update ; ", true},
        {"SELECT a FROM t WHERE id = 1 FOR SHARE", true},
        {"SELECT a FROM t WHERE id = 1", false},
        {"SELECT a FROM t WHERE b = 'FOR UPDATE'", false},  // the words in a text, not the clause
        {"SELECT a FROM tFOR UPDATE", false},
        {"SELECT GET_LOCK('x', 1)", false},  // a lock by name bounds its own wait
        {"UPDATEt SET a = 1", false},
        {"INSERTS", false},
        {"CREATE TABLE t (a INT)", false},
        {"SET @a = 1", false},
        {"COMMIT", false},
        {"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(mayWaitForRows(QString::fromUtf8(c.sql)), c.waits) << c.sql;
}

}  // namespace
