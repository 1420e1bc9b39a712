/*
 * Exercises cInifile by writing, reading, listing and deleting entries in an INI file, and by
 * saving and restoring a window's geometry on top of those entries. The fixture's objects point at
 * one file in a temporary folder, so a value written through one object and read through a fresh
 * one must have gone through the file. The window tests reuse that fixture and store positions in
 * twips, at 15 per pixel. The CLngDefault table needs no file and runs without the fixture.
 */
#include "session/cInifile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QWidget>

namespace {

class CInifileTest : public ::testing::Test {
protected:
    cInifile entry(const QString &section, const QString &key, const QString &def = {}) {
        cInifile ini;
        ini.setPath(dir.file("Prueba.ini"));
        ini.setSection(section);
        ini.setKey(key);
        ini.setDefault(def);
        return ini;
    }
    testsupport::TempDir dir;
};

TEST_F(CInifileTest, MissingKeyGivesTheDefault) {
    EXPECT_EQ(entry("Opciones", "Nada").Value(), "");
    EXPECT_EQ(entry("Opciones", "Nada", "N").Value(), "N");
}

// 300 characters go in and 254 come back, read under a section and key spelled in another case.
// Only the round trip is checked, so the test does not tell whether the cut falls on writing or on
// reading.
TEST_F(CInifileTest, WriteThenReadWithoutRegardToCaseAndLongValuesAreCut) {
    cInifile ini = entry("Opciones", "Largo");
    ini.setValue(QString(300, 'x'));
    EXPECT_TRUE(ini.Success());
    EXPECT_EQ(entry("OPCIONES", "largo").Value(), QString(254, 'x'));
}

TEST_F(CInifileTest, NulCharactersAreRemovedBeforeWriting) {
    cInifile ini = entry("Opciones", "Clave");
    // The text after the single and the double NUL must survive. A value that simply ended at the
    // first NUL would read back as "ab".
    ini.setValue(QString("ab") + QChar(0) + "c" + QChar(0) + QChar(0) + "d");
    EXPECT_EQ(entry("Opciones", "Clave").Value(), "abcd");
}

TEST_F(CInifileTest, SuccessReportsTheLastWrite) {
    cInifile ini = entry("Opciones", "Clave");
    EXPECT_FALSE(ini.Success());  // nothing written yet
    // The folders in this path do not exist, so the write fails. The same object then succeeds
    // with a good path, which shows that an earlier failure does not stick.
    ini.setPath(dir.file("no/existe/Prueba.ini"));
    ini.setValue("1");
    EXPECT_FALSE(ini.Success());
    EXPECT_EQ(ini.LastReturnCode(), 0);
    ini.setPath(dir.file("Prueba.ini"));
    ini.setValue("1");
    EXPECT_TRUE(ini.Success());
}

TEST_F(CInifileTest, EnumeratesKeysAndSectionsInFileOrder) {
    for (const char *key : {"Uno", "Dos", "Tres"}) entry("A", key).setValue("v");
    entry("B", "X").setValue("v");
    // The stale entry and the count of -1 prove that the call replaces both and does not append to
    // them.
    QStringList keys{"viejo"};
    std::int32_t count = -1;
    entry("a", "").EnumerateCurrentSection(keys, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(keys, (QStringList{"Uno", "Dos", "Tres"}));
    // Each name is followed by a NUL, the last one included.
    EXPECT_EQ(entry("A", "").INISection(), QString("Uno") + QChar(0) + "Dos" + QChar(0) + "Tres" + QChar(0));

    QStringList sections;
    entry("", "").EnumerateAllSections(sections, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(sections, (QStringList{"A", "B"}));

    // keys still holds the three names from section A here, so a missing section has to empty the
    // list.
    entry("Falta", "").EnumerateCurrentSection(keys, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(keys.isEmpty());
}

TEST_F(CInifileTest, DeletesKeysAndSections) {
    entry("A", "Uno").setValue("1");
    entry("A", "Dos").setValue("2");
    entry("B", "Tres").setValue("3");
    // The object has a name because Success() must be asked of the same object that did the
    // deletion.
    cInifile uno = entry("A", "Uno");
    uno.DeleteKey();
    EXPECT_TRUE(uno.Success());
    EXPECT_EQ(entry("A", "Uno", "D").Value(), "D");
    EXPECT_EQ(entry("A", "Dos").Value(), "2");
    entry("A", "").DELETESection();
    EXPECT_EQ(entry("A", "Dos", "D").Value(), "D");
    cInifile b = entry("B", "");
    // Setting a section's text removes the key the section held, and the text itself does not
    // reach the file.
    b.setINISection("ignorado");
    EXPECT_EQ(entry("B", "Tres", "D").Value(), "D");
    EXPECT_FALSE(QFile(dir.file("Prueba.ini")).readAll().contains("ignorado"));
}

// The comma is the decimal separator and the dot groups thousands. Exact halves go to the even
// number, so 12,5 gives 12 and 13,5 gives 14, while 12,51 gives 13. Empty text, text with letters
// and values beyond 32 bits give the default, here 5.
TEST(CInifileCLngDefault, ConvertsOrGivesTheDefault) {
    struct Case {
        const char *text;
        std::int32_t expected;
    } cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"-7", -7},
        {"1.234", 1234},
        {"12,4", 12},
        {"12,5", 12},
        {"13,5", 14},
        {"12,51", 13},
        {"-2,5", -2},
        {",5", 0},
        {"", 5},
        {"abc", 5},
        {"12abc", 5},
        {"FAIL", 5},
        {"2147483647", 2147483647},
        {"2147483648", 5},
        {"-2147483648", -2147483647 - 1},
        {"99999999999", 5},
    };
    for (const Case &c : cases) EXPECT_EQ(cInifile::CLngDefault(c.text, 5), c.expected) << c.text;
}

class FormPositionTest : public CInifileTest {
protected:
    void SetUp() override {
        window.setGeometry(100, 100, 300, 200);
        // The limits come from the screen the window is on, so the expected positions fit whatever
        // display runs the test.
        screen = window.screen()->geometry();
    }
    cInifile position() { return entry("frmPrueba", "Clave"); }
    // Writes the four values directly, in twips, so that a test can store a position no real
    // window was saved at.
    void save(long left, long top, long width, long height) {
        cInifile ini = position();
        for (auto [key, value] :
             {std::pair{"Left", left}, {"Top", top}, {"Width", width}, {"Height", height}}) {
            ini.setKey(key);
            ini.setValue(QString::number(value));
        }
    }
    QWidget window;
    QRect screen;
};

// 100 pixels are stored as 1500 and 300 as 4500. Saving and loading go through keys of their own,
// so the object must get back the key and default its caller had set.
TEST_F(FormPositionTest, SaveThenLoadRestoresThePlaceInTwips) {
    cInifile ini = position();
    ini.SaveFormPosition(&window);
    EXPECT_EQ(ini.Key(), "Clave");
    EXPECT_EQ(entry("frmPrueba", "Left").Value(), "1500");
    EXPECT_EQ(entry("frmPrueba", "Width").Value(), "4500");
    EXPECT_EQ(entry("frmPrueba", "Maximised").Value(), "0");
    // Moves the window away first, so that only the load can bring the old geometry back.
    window.setGeometry(10, 10, 50, 50);
    ini.LoadFormPosition(&window);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 300, 200));
    EXPECT_EQ(ini.Key(), "Clave");
    EXPECT_EQ(ini.Default(), "");
}

// With nothing saved, the window's current geometry is adjusted: left 1 moves to the margin of 4,
// and the minimum height of 250 * 15 twips raises 200 pixels to 250.
TEST_F(FormPositionTest, NoSavedPositionKeepsTheWindowApartFromMarginsAndMinimum) {
    window.setGeometry(1, 100, 300, 200);
    position().LoadFormPosition(&window, 0, 250 * 15);
    EXPECT_EQ(window.geometry(), QRect(4, 100, 300, 250));
    EXPECT_FALSE(window.isMaximized());
}

// -600 twips is -40 pixels, which becomes 4. The top would leave only 50 of 200 pixels visible, so
// it moves up until 4 remain below. A width beyond the screen is cut to the screen less 4 on
// either side.
TEST_F(FormPositionTest, PositionOffTheScreenIsPulledBackAndOversizeIsCut) {
    save(-600, (screen.height() - 50) * 15, 300 * 15, 200 * 15);
    position().LoadFormPosition(&window);
    EXPECT_EQ(window.geometry(), QRect(4, screen.height() - 4 - 200, 300, 200));

    save(0, 0, (screen.width() + 100) * 15, 200 * 15);
    position().LoadFormPosition(&window);
    EXPECT_EQ(window.geometry(), QRect(4, 4, screen.width() - 8, 200));
}

// The width can be fitted to the screen less 8 at most, which is under the minimum asked for, so
// the geometry from SetUp must remain.
TEST_F(FormPositionTest, MinimumLargerThanTheFittedSizeLeavesTheWindowInPlace) {
    save(0, 0, (screen.width() + 100) * 15, 200 * 15);
    position().LoadFormPosition(&window, (screen.width() + 100) * 15, 0);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 300, 200));
}

TEST_F(FormPositionTest, MissingWindowFailsQuietly) {
    cInifile ini = position();
    // A good write sets Success to true before each call with a null window, so the false that
    // follows can only come from that call.
    ini.setValue("1");
    ASSERT_TRUE(ini.Success());
    ini.SaveFormPosition(nullptr);
    EXPECT_FALSE(ini.Success());
    ini.setValue("1");
    ini.LoadFormPosition(nullptr);
    EXPECT_FALSE(ini.Success());
}

}  // namespace
