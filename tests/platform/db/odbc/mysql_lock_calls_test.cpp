// Which statements read and write no table, so that the empty transaction a commit began for the
// next one may stay open under them: only calls of the named-lock functions, whatever else the text
// holds makes the answer no.
#include "platform/db/mysql/MySqlLockCalls.h"

#include <gtest/gtest.h>

namespace {

using platform::db::mysql::callsNamedLocksOnly;

TEST(MySqlLockCalls, OnlyNamedLockCallsOverLiteralsPass) {
    const struct {
        const char *sql;
        bool only;
    } cases[] = {
        {"SELECT GET_LOCK(CONCAT(LEFT(SHA2(DATABASE(), 256), 16), '.', 'Tramvale.Numeracion.Facturas'), 1)",
         true},
        {"  select release_lock('a''b') ;  ", true},
        {"SELECT IS_FREE_LOCK('x'), IS_USED_LOCK('x')", true},
        {"SELECT RELEASE_ALL_LOCKS()", true},
        {"SELECT GET_LOCK('x', 29.875)", true},  // a wait to the millisecond
        {"SELECT GET_LOCK('x', 2.)", false},
        {"SELECT GET_LOCK('x', 2.5.1)", false},
        {"SELECT CONCAT('GET_LOCK(', 'x')", false},        // no lock is called
        {"SELECT GET_LOCK('x', 1) FROM Facturas", false},  // a table is read
        {"SELECT GET_LOCK((SELECT MAX(Numero) FROM t), 1)", false},
        {"SELECT GET_LOCK('x', 1), MaxNum(1)", false},  // a function of the database may write
        {"SELECT GET_LOCK('x', 1) INTO @x", false},
        {"SELECT GET_LOCK('x', 1) -- comment", false},
        {"SELECT GET_LOCK('x\\', 1)", false},  // a backslash: the quote may not end there
        {"SELECT GET_LOCK('x, 1)", false},     // the quote does not end
        {"SELECT GET_LOCK(\"x\", 1)", false},
        {"SELECT GET_LOCK('x', 1); DELETE FROM t", false},
        {"SELECT GET_LOCK('x', -1)", false},
        {"DO GET_LOCK('x', 1)", false},
        {"SELECT 1", false},
        {"", false},
    };
    for (const auto &c : cases) EXPECT_EQ(callsNamedLocksOnly(QString::fromUtf8(c.sql)), c.only) << c.sql;
}

}  // namespace
