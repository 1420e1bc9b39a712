/*
 * Feeds hand-made diagnostics, each a state with the server's own code, through odbc::toVbError
 * and checks the error number and the text that come out.
 */
#include "platform/db/ErrorCodes.h"
#include "platform/db/OdbcError.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace platform::db;

TEST(OdbcErrorMapping, StatesAndServerCodesBecomeTheNumbersTheSystemTests) {
    struct Case {
        // The pair decides, not the state alone: HY000 becomes CannotPrepare with native code 1146
        // but DuplicateKey with 1644.
        const char *state;
        long native;
        long number;
    } cases[] = {
        {"23000", 1062, ErrorCode::DuplicateKey},  {"23000", 1452, ErrorCode::DuplicateKey},
        {"42000", 1064, ErrorCode::CannotPrepare}, {"42S02", 1146, ErrorCode::CannotPrepare},
        {"42S22", 1054, ErrorCode::CannotPrepare}, {"HY000", 1146, ErrorCode::CannotPrepare},
        {"42S01", 1050, ErrorCode::CannotPrepare}, {"IM002", 0, ErrorCode::DataSourceNotFound},
        {"HY000", 1644, ErrorCode::DuplicateKey},  {"08S01", 2006, ErrorCode::DuplicateKey},
    };
    for (const Case &c : cases) {
        const odbc::Diagnostic d{QString::fromLatin1(c.state), c.native,
                                 QStringLiteral("mensaje del servidor")};
        const platform::VbError e = odbc::toVbError(d);
        EXPECT_EQ(e.number(), c.number) << c.state << " " << c.native;
        // Only containment is checked, so the conversion may put words of its own around the
        // server's text.
        EXPECT_TRUE(e.description().contains(QLatin1String("mensaje del servidor"))) << c.state;
    }
}

TEST(OdbcErrorMapping, AFailureWithoutMessageStillSaysSomething) {
    EXPECT_FALSE(odbc::toVbError(odbc::Diagnostic{}).description().isEmpty());
}
