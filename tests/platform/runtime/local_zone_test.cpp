#include "platform/db/ValueRules.h"

#include <gtest/gtest.h>
#include <QFile>

// Programs and tests that never go through the program's start-up still read dates with the zone
// named once (these tests never run it).
TEST(LocalZone, IsNamedWhenTheLibraryStarts) {
    if (!QFile::exists(QStringLiteral("/etc/localtime"))) GTEST_SKIP() << "no zone file on this host";
    EXPECT_FALSE(qEnvironmentVariableIsEmpty("TZ"));
    EXPECT_EQ(platform::db::ValueRules::storedDate(QDate(2024, 3, 5)), QStringLiteral("2024-03-05 00:00:00"));
}
