/*
 * Checks IniStore by writing keys and sections to files in a temporary folder and reading them
 * back, or by comparing the raw bytes. There is no store object: the path passed to the static
 * calls is what ties one step to the next. Section and key names match without regard to case, and
 * a write keeps the other entries, their order and, where the new text allows it, the encoding of
 * the file.
 */
#include "platform/ini/IniStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QFile>

using namespace platform;

TEST(IniStore, WriteCreatesFileAndSectionAndReadsBackWithoutRegardToCase) {
    testsupport::TempDir dir;
    const QString path = dir.file("Bases.ini");
    ASSERT_TRUE(IniStore::write(path, "SERVIDOR", "RUTA_DB", "/srv/datos"));
    EXPECT_EQ(IniStore::read(path, "servidor", "ruta_db", "x"), "/srv/datos");
    // A missing key and a missing file end alike, with the caller's default and no error.
    EXPECT_EQ(IniStore::read(path, "SERVIDOR", "DSN", "def"), "def");
    EXPECT_EQ(IniStore::read(dir.file("missing.ini"), "A", "B", "N"), "N");
}

TEST(IniStore, EmptyValueGivesDefaultAndValuesAreNotTrimmed) {
    testsupport::TempDir dir;
    const QString path = dir.file("x.ini");
    IniStore::write(path, "Opciones", "Vacio", "");
    IniStore::write(path, "Opciones", "Espacios", "  a b ");
    // Through read, an empty value cannot be told from an absent one: both give the default.
    EXPECT_EQ(IniStore::read(path, "Opciones", "Vacio", "S"), "S");
    EXPECT_EQ(IniStore::read(path, "Opciones", "Espacios", ""), "  a b ");
}

TEST(IniStore, ReadsAreCutTo254Characters) {
    testsupport::TempDir dir;
    const QString path = dir.file("x.ini");
    IniStore::write(path, "S", "K", QString(300, 'a'));
    // 300 characters were written and 254 come back, so a longer value is shortened without any
    // sign to the caller.
    EXPECT_EQ(IniStore::read(path, "S", "K", "").size(), 254);
}

TEST(IniStore, ReplacingAKeyKeepsTheOthersAndTheirOrder) {
    testsupport::TempDir dir;
    const QString path = dir.file("x.ini");
    IniStore::write(path, "A", "Uno", "1");
    IniStore::write(path, "B", "Dos", "2");
    // Section B already follows, so the new key has to be put at the end of A and not at the end
    // of the file.
    IniStore::write(path, "A", "Tres", "3");
    // Matches the existing section and key, so only the value changes: the key keeps its place and
    // its first spelling, "Uno".
    IniStore::write(path, "a", "UNO", "10");
    EXPECT_EQ(IniStore::keys(path, "A"), (QStringList{"Uno", "Tres"}));
    EXPECT_EQ(IniStore::read(path, "A", "uno", ""), "10");
    EXPECT_EQ(IniStore::sections(path), (QStringList{"A", "B"}));
    ASSERT_TRUE(IniStore::removeKey(path, "A", "Tres"));
    EXPECT_EQ(IniStore::keys(path, "A"), (QStringList{"Uno"}));
    ASSERT_TRUE(IniStore::removeSection(path, "a"));
    EXPECT_EQ(IniStore::sections(path), (QStringList{"B"}));
    EXPECT_EQ(IniStore::read(path, "B", "Dos", ""), "2");
}

TEST(IniStore, ReadsWindows1252FilesBeforeAndAfterAWrite) {
    testsupport::TempDir dir;
    const QString path = dir.file("old.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes F1 and ED are not valid UTF-8 in this order, which shows that the file is not in
    // that encoding. The text is split before the "a" because a hex escape takes in every hex
    // digit that follows it.
    f.write(
        "[Opciones]\r\nNombre=Compa\xF1\xED"
        "a \x80\r\n");
    f.close();
    EXPECT_EQ(IniStore::read(path, "Opciones", "Nombre", ""), QString::fromUtf8("Compañía €"));
    IniStore::write(path, "Opciones", "Otro", QString::fromUtf8("Ñandú"));
    EXPECT_EQ(IniStore::read(path, "Opciones", "Nombre", ""), QString::fromUtf8("Compañía €"));
    EXPECT_EQ(IniStore::read(path, "Opciones", "Otro", ""), QString::fromUtf8("Ñandú"));
}

TEST(IniStore, WriteIntoMissingFolderFails) {
    // A missing file is created, but not a missing folder.
    EXPECT_FALSE(IniStore::write("/nonexistent-folder-xyz/a.ini", "S", "K", "V"));
}

TEST(IniStore, AddSectionCreatesAnEmptySectionOnce) {
    testsupport::TempDir dir;
    const QString path = dir.file("x.ini");
    ASSERT_TRUE(IniStore::addSection(path, "Vacia"));
    ASSERT_TRUE(IniStore::write(path, "Otra", "K", "1"));
    // The section exists under another case, so the call succeeds and adds nothing.
    ASSERT_TRUE(IniStore::addSection(path, "vacia"));
    EXPECT_EQ(IniStore::sections(path), (QStringList{"Vacia", "Otra"}));
    EXPECT_TRUE(IniStore::keys(path, "Vacia").isEmpty());
    // Fills the section that was empty instead of opening a second one with the same name.
    ASSERT_TRUE(IniStore::write(path, "VACIA", "Clave", "v"));
    EXPECT_EQ(IniStore::read(path, "Vacia", "Clave", ""), "v");
    EXPECT_EQ(IniStore::sections(path).size(), 2);
    EXPECT_FALSE(IniStore::addSection("/nonexistent-folder-xyz/a.ini", "S"));
}

// A file written by the family's Windows programs stays in their code page after our writes.
TEST(IniStore, AWriteKeepsTheFilesEncoding) {
    testsupport::TempDir dir;
    struct Caso {
        const char *nombre;
        // Whole files as bytes: read would give the same text for any of these encodings, so only
        // the bytes show which one was kept.
        QByteArray antes, despues;
    };
    const Caso casos[] = {
        {"Windows-1252",
         "[Opciones]\r\nEmpresa=Compa\xF1\xED"
         "a\r\n",
         "[Opciones]\r\nEmpresa=Compa\xF1\xED"
         "a\r\nSucursal=C\xF3"
         "rdoba\r\n"},
        {"UTF-8",
         "[Opciones]\r\nEmpresa=Compa\xC3\xB1\xC3\xAD"
         "a\r\n",
         "[Opciones]\r\nEmpresa=Compa\xC3\xB1\xC3\xAD"
         "a\r\nSucursal=C\xC3\xB3rdoba\r\n"},
        {"UTF-8 with BOM",
         "\xEF\xBB\xBF[Opciones]\r\nEmpresa=Compa\xC3\xB1\xC3\xAD"
         "a\r\n",
         "\xEF\xBB\xBF[Opciones]\r\nEmpresa=Compa\xC3\xB1\xC3\xAD"
         "a\r\nSucursal=C\xC3\xB3rdoba\r\n"},
    };
    for (const Caso &caso : casos) {
        const QString path = dir.file(QString(caso.nombre) + ".ini");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(caso.antes);
        // Closed so that the bytes are on disk before IniStore opens the same path.
        f.close();
        ASSERT_TRUE(IniStore::write(path, "Opciones", "Sucursal", QString::fromUtf8("Córdoba")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), caso.despues) << caso.nombre;
        f.close();
        EXPECT_EQ(IniStore::read(path, "Opciones", "Empresa", ""), QString::fromUtf8("Compañía"))
            << caso.nombre;
    }
    // A value the code page cannot hold is not lost: the file becomes UTF-8.
    const QString path = dir.file("Windows-1252.ini");
    // Two of these letters are not in Windows-1252, unlike the ó of the earlier write. The whole
    // file has to be converted, not just the new line, or "Compañía" would stop reading back
    // correctly.
    ASSERT_TRUE(IniStore::write(path, "Opciones", "Ciudad", QString::fromUtf8("Łódź")));
    EXPECT_EQ(IniStore::read(path, "Opciones", "Ciudad", ""), QString::fromUtf8("Łódź"));
    EXPECT_EQ(IniStore::read(path, "Opciones", "Empresa", ""), QString::fromUtf8("Compañía"));
}
