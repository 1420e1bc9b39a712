/*
 * Exercises the registry functions: splitting a path into root and rest, reading and writing by
 * type, and deleting values or whole trees. Paths may carry their own root, full or abbreviated;
 * otherwise the root passed as an argument applies. The fixture holds a user configuration scope
 * for the store, and some tests go to RegistryStore directly to plant types the writer does not
 * offer or to look for keys without the functions under test.
 */
#include "session/mRegistry.h"
#include "platform/registry/RegistryStore.h"
#include "support/UserConfigScope.h"

#include <gtest/gtest.h>

using namespace mRegistry;

namespace {

// A known root name is cut from the path and wins over the default. Abbreviations match only in
// capitals and as a whole part, so "hklm" and "HKLMX" stay in the path under the default root. An
// unknown name starting with HKEY_ is cut off too and gives HKEY_CLASSES_ROOT, as does a default
// that is no root at all.
TEST(mRegistry, ClaveRaizFindsTheRootByNameOrAbbreviation) {
    struct Case {
        const char *path;
        std::uint32_t defaultRoot;
        std::uint32_t root;
        const char *rest;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE\\Software\\X", HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, "Software\\X"},
        {"HKLM\\Software\\X", HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, "Software\\X"},
        {"hklm\\Software\\X", HKEY_CURRENT_USER, HKEY_CURRENT_USER, "hklm\\Software\\X"},
        {"HKEY_USERS", HKEY_CURRENT_USER, HKEY_USERS, ""},
        {"HKEY_NADA\\X", HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, "X"},
        {"HKCU\\X", HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, "X"},
        {"HKU\\X", 0, HKEY_USERS, "X"},
        {"HKCC\\X", 0, HKEY_CURRENT_CONFIG, "X"},
        {"HKPD\\X", 0, HKEY_PERFORMANCE_DATA, "X"},
        {"HKDD\\X", 0, HKEY_DYN_DATA, "X"},
        {"HKCR\\X", HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT, "X"},
        {"HKLMX\\Y", HKEY_LOCAL_MACHINE, HKEY_LOCAL_MACHINE, "HKLMX\\Y"},
        {"Software\\X", 0x12345, HKEY_CLASSES_ROOT, "Software\\X"},
    };
    for (const Case &c : cases) {
        // ClaveRaiz shortens the path in place, so each row works on its own copy.
        QString path = c.path;
        EXPECT_EQ(ClaveRaiz(path, c.defaultRoot), c.root) << c.path;
        EXPECT_EQ(path, c.rest) << c.path;
    }
}

class RegistryTest : public ::testing::Test {
protected:
    testsupport::UserConfigScope scope;
};

// The write passes another default root, yet the value lands under the root named in the path. In
// lowercase, "hklm" is taken as an ordinary subkey of the default root, so nothing is found there.
TEST_F(RegistryTest, AbbreviatedAndFullPathsNameTheSameKey) {
    ASSERT_EQ(EscribirValorRegistro("HKLM\\Software\\X", "Valor", "uno", HKEY_CURRENT_USER, Tipo::Text, true),
              0);
    EXPECT_EQ(
        LeerValorRegistro("HKEY_LOCAL_MACHINE\\Software\\X", "Valor", HKEY_CURRENT_USER, true).toString(),
        "uno");
    EXPECT_EQ(LeerValorRegistro("Software\\X", "Valor", HKEY_LOCAL_MACHINE, false).toString(), "uno");
    EXPECT_EQ(LeerValorRegistro("hklm\\Software\\X", "Valor", HKEY_LOCAL_MACHINE, true).toString(), "");
}

TEST_F(RegistryTest, ValuesReadBackByType) {
    const QString key = "HKEY_CURRENT_USER\\Software\\Vorn";
    // This first write creates the key; the ones after it pass false and depend on it.
    ASSERT_EQ(EscribirValorRegistro(key, "Texto", "Café", 0, Tipo::Text, true), 0);
    ASSERT_EQ(EscribirValorRegistro(key, "Diez", 10, 0, Tipo::Dword, false), 0);
    ASSERT_EQ(EscribirValorRegistro(key, "Menos", -1, 0, Tipo::Dword, false), 0);
    // The last byte of the array is treated as a terminator and not kept: 0A FF 01 63 is stored as
    // three bytes. Reading adds a zero at the end, so 0A FF 01 00 comes back.
    ASSERT_EQ(EscribirValorRegistro(key, "Bytes", QByteArray("\x0a\xff\x01\x63", 4), 0, Tipo::Binary, false),
              0);

    struct Case {
        const char *name;
        // The first is expected from a read with the last argument false, the second from one with
        // it true. A missing value gives a single zero byte or empty text.
        QVariant value, text;
    } cases[] = {
        {"Texto", QString("Café"), QString("Café")},
        {"Diez", qint32(10), QString("0x0000000A (10)")},
        {"Menos", qint32(-1), QString("0xFFFFFFFF (-1)")},
        {"Bytes", QByteArray("\x0a\xff\x01\0", 4), QString("0A FF 01 ")},
        {"Falta", QByteArray(1, '\0'), QString("")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LeerValorRegistro(key, c.name, 0, false), c.value) << c.name;
        EXPECT_EQ(LeerValorRegistro(key, c.name, 0, true), c.text) << c.name;
    }
    // What a read returns can be written back unchanged.
    const QVariant bytes = LeerValorRegistro(key, "Bytes", 0, false);
    ASSERT_EQ(EscribirValorRegistro(key, "Copia", bytes, 0, Tipo::Binary, false), 0);
    EXPECT_EQ(LeerValorRegistro(key, "Copia", 0, false), bytes);
}

TEST_F(RegistryTest, OtherTypesReadAsTheStoreHoldsThem) {
    using platform::RegistryStore::Value;
    const QString key = "HKEY_CURRENT_USER\\Software\\Vorn";
    platform::RegistryStore::createKey(key);
    // The length is given because a QByteArray built from the literal alone would stop at the
    // first NUL. The names come back joined by spaces, with none left at the end.
    platform::RegistryStore::setValue(key, "Lista", Value{7, QByteArray("uno\0dos\0tres\0\0", 14)});
    platform::RegistryStore::setValue(key, "Ruta", Value{2, QByteArray("%TEMP%\\x\0", 9)});
    platform::RegistryStore::setValue(key, "Raro", Value{11, QByteArray("\x01\x02", 2)});
    EXPECT_EQ(LeerValorRegistro(key, "Lista", 0, true).toString(), "uno dos tres");
    // The variable in the path is returned as written and not expanded.
    EXPECT_EQ(LeerValorRegistro(key, "Ruta", 0, false).toString(), "%TEMP%\\x");
    // A type the reader has no form for is handled as bytes: hexadecimal pairs each followed by a
    // space, or the raw data with a zero added.
    EXPECT_EQ(LeerValorRegistro(key, "Raro", 0, true).toString(), "01 02 ");
    EXPECT_EQ(LeerValorRegistro(key, "Raro", 0, false).toByteArray(), QByteArray("\x01\x02\0", 3));
}

// Without the create flag, a missing key gives NotFound and nothing is written. The same call with
// the flag succeeds.
TEST_F(RegistryTest, WritingNeedsTheKeyUnlessAskedToCreateIt) {
    EXPECT_EQ(EscribirValorRegistro("Software\\Vorn", "CarpetaActual", "/opt/vorn", HKEY_LOCAL_MACHINE,
                                    Tipo::Text, false),
              platform::RegistryStore::Result::NotFound);
    EXPECT_EQ(LeerValorRegistro("HKLM\\Software\\Vorn", "CarpetaActual", 0, true).toString(), "");
    EXPECT_EQ(EscribirValorRegistro("Software\\Vorn", "CarpetaActual", "/opt/vorn", HKEY_LOCAL_MACHINE,
                                    Tipo::Text, true),
              0);
    EXPECT_EQ(LeerValorRegistro("HKLM\\Software\\Vorn", "CarpetaActual", 0, true).toString(), "/opt/vorn");
    // The key exists by now, so it is the type that is refused, and no value may be left behind.
    EXPECT_NE(EscribirValorRegistro("Software\\Vorn", "X", "y", HKEY_LOCAL_MACHINE, Tipo::MultiText, true),
              0);
    EXPECT_EQ(LeerValorRegistro("HKLM\\Software\\Vorn", "X", 0, true).toString(), "");
}

TEST_F(RegistryTest, DeletingValuesAndWholeTrees) {
    const QString run = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    // Here the key itself is missing. Further down the key exists without the value, and the
    // answer is the same NotFound.
    EXPECT_EQ(BorrarValorRegistro(run, "Toolbar", HKEY_LOCAL_MACHINE),
              platform::RegistryStore::Result::NotFound);
    EscribirValorRegistro(run, "Toolbar", "x.exe", 0, Tipo::Text, true);
    EscribirValorRegistro(run, "Otro", "y.exe", 0, Tipo::Text, true);
    EXPECT_EQ(BorrarValorRegistro(run, "Toolbar", HKEY_LOCAL_MACHINE), 0);
    EXPECT_EQ(LeerValorRegistro(run, "Toolbar", 0, true).toString(), "");
    EXPECT_EQ(LeerValorRegistro(run, "Otro", 0, true).toString(), "y.exe");
    EXPECT_EQ(BorrarValorRegistro(run, "Toolbar", HKEY_LOCAL_MACHINE),
              platform::RegistryStore::Result::NotFound);

    // The branches have different depths and their middle keys hold no values, so the deletion has
    // to go down through all levels.
    for (const char *k :
         {"HKCU\\Software\\Vorn\\A\\B\\C\\D", "HKCU\\Software\\Vorn\\A\\E", "HKCU\\Software\\Vorn\\F"})
        EscribirValorRegistro(k, "v", 1, 0, Tipo::Dword, true);
    EscribirValorRegistro("HKCU\\Software\\Otro", "v", 1, 0, Tipo::Dword, true);
    // An empty value name means the whole key with everything below it, not a value without a
    // name.
    EXPECT_EQ(BorrarValorRegistro("Software\\Vorn", "", HKEY_CURRENT_USER), 0);
    for (const char *k :
         {"HKEY_CURRENT_USER\\Software\\Vorn", "HKEY_CURRENT_USER\\Software\\Vorn\\A\\B\\C\\D",
          "HKEY_CURRENT_USER\\Software\\Vorn\\F"})
        EXPECT_FALSE(platform::RegistryStore::keyExists(k)) << k;
    EXPECT_TRUE(platform::RegistryStore::keyExists("HKEY_CURRENT_USER\\Software\\Otro"));
    EXPECT_EQ(BorrarClaveRegistro(HKEY_CURRENT_USER, "Software\\Vorn"),
              platform::RegistryStore::Result::NotFound);
}

// "HKCU\\" leaves an empty path after the root, and with an empty value name that would mean
// deleting the root itself. Both ways of asking are refused, and the value below must survive.
TEST_F(RegistryTest, ARootIsNeverDeletedWhole) {
    EscribirValorRegistro("HKCU\\Software\\Otro", "v", 1, 0, Tipo::Dword, true);
    EXPECT_NE(BorrarValorRegistro("HKCU\\", "", 0), 0);
    EXPECT_NE(BorrarClaveRegistro(HKEY_CURRENT_USER, ""), 0);
    EXPECT_EQ(LeerValorRegistro("HKCU\\Software\\Otro", "v", 0, false), QVariant(qint32(1)));
}

// With the flag on, the text runs to the first double NUL and single ones become spaces, so a,
// NUL, b, NUL, NUL gives "a b " with a space at the end. If there is no double NUL, or the flag is
// off, it is cut at the first NUL. Text without any NUL is unchanged.
TEST(mRegistryTexto, TextoMultiString) {
    const QChar nul(0);
    struct Case {
        QString text;
        bool flag;
        QString expected;
    } cases[] = {
        {QString("a") + nul + "b" + nul + nul, true, QString("a b ")},
        {QString("a") + nul + "b", true, QString("a")},
        {"sin nul", true, "sin nul"},
        {QString("a") + nul + "b" + nul, false, "a"},
        {"sin nul", false, "sin nul"},
    };
    for (const Case &c : cases) EXPECT_EQ(TextoMultiString(c.text, c.flag), c.expected);
}

}  // namespace
