/*
 * Runs hand-built ODBC diagnostics through odbc::toVbError, with no server needed, and checks the
 * number and text that come out, then feeds both to ErrorCode::isDuplicateKey.
 */
#include "platform/db/ErrorCodes.h"
#include "platform/db/odbc/OdbcError.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace platform::db;

TEST(OdbcErrorMapping, StatesAndServerCodesBecomeTheNumbersTheSystemTests) {
    // State and native code vary apart: 1146 gives CannotPrepare under both 42S02 and HY000, while
    // IM002 comes with native 0, so its state alone has to pick the number.
    struct Case {
        const char *state;
        long native;
        long number;
        bool duplicate;  // a key that exists: the one failure a fresh key cures
    } cases[] = {
        {"23000", 1062, ErrorCode::DuplicateKey, true},     {"23000", 1586, ErrorCode::DuplicateKey, true},
        {"23000", 1022, ErrorCode::DuplicateKey, true},     {"23000", 1452, ErrorCode::DuplicateKey, false},
        {"42000", 1064, ErrorCode::CannotPrepare, false},   {"42S02", 1146, ErrorCode::CannotPrepare, false},
        {"HY000", 1146, ErrorCode::CannotPrepare, false},   {"42S01", 1050, ErrorCode::CannotPrepare, false},
        {"IM002", 0, ErrorCode::DataSourceNotFound, false}, {"HY000", 1644, ErrorCode::DuplicateKey, false},
    };
    for (const Case &c : cases) {
        const odbc::Diagnostic d{QString::fromLatin1(c.state), c.native,
                                 QStringLiteral("mensaje del servidor")};
        const platform::VbError e = odbc::toVbError(d);
        EXPECT_EQ(e.number(), c.number) << c.state << " " << c.native;
        // A duplicate is said in Spanish; the server's words of other failures are kept.
        EXPECT_TRUE(e.description().contains(c.duplicate ? QLatin1String("repetido")
                                                         : QLatin1String("mensaje del servidor")))
            << c.state;
        // The number can't settle this alone: 1452 and 1644 also become DuplicateKey yet must
        // answer false, so the description has to tell them apart.
        EXPECT_EQ(ErrorCode::isDuplicateKey(e.number(), e.description()), c.duplicate) << c.native;
    }
}

TEST(OdbcErrorMapping, AFailureWithoutMessageStillSaysSomething) {
    // With no server words to keep, the text has to come from the mapping itself.
    EXPECT_FALSE(odbc::toVbError(odbc::Diagnostic{}).description().isEmpty());
}
