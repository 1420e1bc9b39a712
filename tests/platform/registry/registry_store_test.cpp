/*
 * Exercises a registry kept in an ini file: keys, typed values and the result codes for what is
 * missing or denied. Keys have to be created before values can be set in them, and names are
 * matched without regard to case. Each test opens its own UserConfigScope before it touches the
 * store.
 */
#include "platform/registry/RegistryStore.h"
#include "support/UserConfigScope.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace platform::RegistryStore;

namespace {

const QString kVorn = "HKEY_LOCAL_MACHINE\\Software\\Vorn";

TEST(RegistryStore, KeysAreCreatedWithTheirParentsAndFoundWithoutRegardToCase) {
    testsupport::UserConfigScope scope;
    EXPECT_TRUE(keyExists("HKEY_LOCAL_MACHINE"));
    EXPECT_FALSE(keyExists(kVorn));
    ASSERT_EQ(createKey(kVorn), Result::Success);
    // Software was never created by name: it came with Vorn, as its parent.
    EXPECT_TRUE(keyExists("hkey_local_machine\\SOFTWARE"));
    EXPECT_TRUE(keyExists("HKEY_LOCAL_MACHINE\\software\\vorn"));
    EXPECT_FALSE(keyExists("HKEY_CURRENT_USER\\Software\\Vorn"));
    EXPECT_EQ(storePath(), scope.folder() + "/registry.ini");
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file keeps the key's name in the case it was created with.
    EXPECT_TRUE(file.readAll().contains("[HKEY_LOCAL_MACHINE\\Software\\Vorn]"));
}

TEST(RegistryStore, ValuesKeepTheirTypeAndBytes) {
    testsupport::UserConfigScope scope;
    createKey(kVorn);
    // The lengths are given because the data holds zero bytes, which would otherwise end the text
    // early: "C:\Vorn" is 7 characters and the eighth is its terminator.
    const Value values[] = {
        {Type::Text, QByteArray("C:\\Vorn\0", 8)},
        {Type::Binary, QByteArray("\x00\xff=[]\n", 6)},
        {Type::Dword, QByteArray("\x0a\0\0\0", 4)},
    };
    const QString names[] = {"CarpetaActual", "", "Nombre = raro [x] %41"};
    for (const Value &v : values)
        for (const QString &name : names) {
            // The same three names are reused for each value, so later passes also replace a value
            // with one of another type.
            ASSERT_EQ(setValue(kVorn, name, v), Result::Success);
            Value read;
            ASSERT_EQ(queryValue(kVorn, name.toUpper(), read), Result::Success) << name.toStdString();
            EXPECT_EQ(read.type, v.type);
            EXPECT_EQ(read.data, v.data);
        }
    Value read;
    // "%41" is the escape for "A" in percent encoding; a name that holds it literally must not
    // come back decoded.
    EXPECT_EQ(queryValue(kVorn, "Nombre = raro [x] A", read), Result::NotFound);
}

TEST(RegistryStore, MissingKeysAndValuesAnswerNotFound) {
    testsupport::UserConfigScope scope;
    Value v{Type::Text, "x"};
    // Setting a value does not create its key.
    EXPECT_EQ(setValue(kVorn, "A", v), Result::NotFound);
    EXPECT_EQ(queryValue(kVorn, "A", v), Result::NotFound);
    EXPECT_EQ(deleteValue(kVorn, "A"), Result::NotFound);
    EXPECT_EQ(deleteKey(kVorn), Result::NotFound);
    createKey(kVorn);
    // Now the key exists and only the value is missing; the answer is the same.
    EXPECT_EQ(deleteValue(kVorn, "A"), Result::NotFound);
    setValue(kVorn, "A", v);
    EXPECT_EQ(deleteValue(kVorn, "a"), Result::Success);
    EXPECT_EQ(queryValue(kVorn, "A", v), Result::NotFound);
}

TEST(RegistryStore, OnlyAKeyWithoutSubKeysCanBeDeletedAndNeverAHive) {
    testsupport::UserConfigScope scope;
    createKey(kVorn + "\\Uno\\Dos");
    createKey(kVorn + "\\Tres");
    QStringList names;
    ASSERT_EQ(subKeys(kVorn, names), Result::Success);
    // Direct children only, so no Dos, and in order of creation: sorted by name, Tres would come
    // first.
    EXPECT_EQ(names, (QStringList{"Uno", "Tres"}));
    EXPECT_EQ(deleteKey(kVorn + "\\Uno"), Result::AccessDenied);
    EXPECT_EQ(deleteKey(kVorn + "\\Uno\\Dos"), Result::Success);
    // Denied a moment ago because of Dos, Uno can go now that it is empty.
    EXPECT_EQ(deleteKey(kVorn + "\\uno"), Result::Success);
    EXPECT_EQ(deleteKey("HKEY_LOCAL_MACHINE"), Result::AccessDenied);
    EXPECT_TRUE(keyExists(kVorn + "\\Tres"));
}

}  // namespace
