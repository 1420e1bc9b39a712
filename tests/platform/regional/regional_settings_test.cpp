/*
 * Checks that a regional item comes from the user's store when one is set and from the host
 * otherwise, and that numbers and dates follow whatever is stored. A value written with setValue
 * reaches RegionalFormat through the store alone, never as an argument. The tests that use the
 * store open a UserConfigScope before touching it; the folder test changes XDG_CONFIG_HOME itself
 * and puts it back.
 */
#include "platform/files/UserConfigFolder.h"
#include "platform/regional/RegionalFormat.h"
#include "platform/regional/RegionalSettings.h"
#include "support/UserConfigScope.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace platform;
namespace Item = RegionalSettings::Item;

namespace {

TEST(RegionalSettings, FreshStoreReportsTheHostValues) {
    testsupport::UserConfigScope scope;
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(RegionalSettings::value(Item::SDECIMAL), ".");
    EXPECT_EQ(RegionalSettings::value(Item::STHOUSAND), ",");
    EXPECT_EQ(RegionalSettings::value(Item::SMONDECIMALSEP), ".");
    EXPECT_EQ(RegionalSettings::value(Item::SCURRENCY), "$");
    EXPECT_EQ(RegionalSettings::value(Item::SSHORTDATE), us.dateFormat(QLocale::ShortFormat));
    EXPECT_EQ(RegionalSettings::value(Item::SLONGDATE), us.dateFormat(QLocale::LongFormat));
    EXPECT_EQ(RegionalSettings::value(Item::STIMEFORMAT), us.timeFormat(QLocale::LongFormat));
    // An unknown item reads as an empty string, not as an error.
    EXPECT_EQ(RegionalSettings::value(0x9999), "");
    // Reading must not create the store: the file appears only once something is set.
    EXPECT_FALSE(QFile::exists(RegionalSettings::storePath()));
}

TEST(RegionalSettings, StoredValuesWinAndLiveInTheUserConfigFolder) {
    testsupport::UserConfigScope scope;
    ASSERT_TRUE(RegionalSettings::setValue(Item::SDECIMAL, ","));
    ASSERT_TRUE(RegionalSettings::setValue(Item::SSHORTDATE, "dd/MM/yyyy"));
    EXPECT_EQ(RegionalSettings::value(Item::SDECIMAL), ",");
    EXPECT_EQ(RegionalSettings::value(Item::SMONDECIMALSEP), ".");  // each item on its own
    EXPECT_EQ(RegionalSettings::value(Item::SSHORTDATE), "dd/MM/yyyy");
    EXPECT_EQ(RegionalSettings::storePath(), scope.folder() + "/regional.ini");
    EXPECT_TRUE(QFile::exists(scope.folder() + "/regional.ini"));
    EXPECT_FALSE(RegionalSettings::setValue(0x9999, "x"));
    // From here a write of this item is refused, which must leave the host's "," in force.
    RegionalSettings::setRejectedItemsForTests({Item::STHOUSAND});
    EXPECT_FALSE(RegionalSettings::setValue(Item::STHOUSAND, "."));
    EXPECT_EQ(RegionalSettings::value(Item::STHOUSAND), ",");
}

TEST(UserConfigFolder, HonoursXdgConfigHomeWhenAbsolute) {
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/xdg-prueba");
    EXPECT_EQ(UserConfigFolder::path(), "/tmp/xdg-prueba/tramvale");
    // A relative path is ignored altogether, and the folder falls back to .config.
    qputenv("XDG_CONFIG_HOME", "relativa");
    EXPECT_TRUE(UserConfigFolder::path().endsWith("/.config/tramvale"));
    EXPECT_FALSE(UserConfigFolder::path().contains("relativa"));
    // qgetenv gives an empty array for an unset variable, so empty is restored as unset.
    if (old.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", old);
}

TEST(RegionalFormat, NumbersFollowTheRegionalSeparators) {
    struct Case {
        // A null formatted marks text that must not parse. With "," as the thousands separator,
        // "1521,28" loses its comma wherever it stands and reads as 152128; "-1234567,005" rounds
        // its half hundredth away from zero, to ,01.
        const char *decimal, *thousands, *text, *formatted;
    } cases[] = {
        {",", ".", "1521,28", "1.521,28"},
        {",", ".", "1.521,28", "1.521,28"},
        {",", ".", "-1234567,005", "-1.234.567,01"},
        {",", ".", "0,5", "0,50"},
        {".", ",", "1521,28", "152,128.00"},
        {",", " ", "1521,28", "1 521,28"},
        {".", ".", "1521,28", nullptr},
        {",", ".", "12a", nullptr},
        {",", ".", "", nullptr},
    };
    for (const Case &c : cases) {
        testsupport::UserConfigScope scope;
        RegionalSettings::setValue(Item::SDECIMAL, c.decimal);
        RegionalSettings::setValue(Item::STHOUSAND, c.thousands);
        const auto value = RegionalFormat::parseHundredths(c.text);
        if (!c.formatted) {
            EXPECT_FALSE(value) << c.text;
            // There is no value to format here, and dereferencing it below would be undefined.
            continue;
        }
        ASSERT_TRUE(value) << c.text;
        EXPECT_EQ(RegionalFormat::formatGroupedTwoDecimals(*value), c.formatted) << c.text;
    }
}

TEST(RegionalFormat, ShortDateUsesTheStoredPattern) {
    testsupport::UserConfigScope scope;
    const QDate date(2026, 3, 5);
    struct Case {
        const char *pattern, *text;
    } cases[] = {{"dd/MM/yyyy", "05/03/2026"}, {"d/M/yy", "5/3/26"}, {"yyyy-MM-dd", "2026-03-05"}};
    // One scope serves all the patterns, since each pass overwrites the same item.
    for (const Case &c : cases) {
        RegionalSettings::setValue(Item::SSHORTDATE, c.pattern);
        EXPECT_EQ(RegionalFormat::shortDate(date), c.text) << c.pattern;
    }
}

}  // namespace
