/*
 * Checks how paths written with backslashes in any case are matched to names on disk, where the
 * program's folders come from, and how a file is replaced or its failed write explained. Tests
 * that write files do so inside a TempDir of their own. The two folder tests change environment
 * variables, which belong to the whole process, so they save the earlier values first and put them
 * back last.
 */
#include "platform/files/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

using namespace platform;

TEST(Paths, JoinsBackslashNamesAndFindsExistingNamesWithoutRegardToCase) {
    testsupport::TempDir dir;
    QDir(dir.path()).mkpath("Temporal/Juan");
    // The names on disk differ in case from those asked for below, so an exact comparison would
    // not find them.
    QFile f(dir.file("Temporal/Juan/COBROSPAGOS.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Under a folder, the leading backslash does not send the name to the root, and the answer
    // carries the spelling found on disk.
    EXPECT_EQ(Paths::join(dir.path(), "\\temporal\\juan\\CobrosPagos.mdb"),
              dir.file("Temporal/Juan/COBROSPAGOS.MDB"));
    // Nuevo.mdb does not exist, so its name stays as written. The slash that ends the folder must
    // not be doubled.
    EXPECT_EQ(Paths::join(dir.path() + "/", "Temporal\\Nuevo.mdb"), dir.file("Temporal/Nuevo.mdb"));
    EXPECT_TRUE(Paths::exists(dir.path() + "\\TEMPORAL\\juan"));
}

TEST(Paths, ProgramFolderFollowsTramvaleHome) {
    testsupport::TempDir dir;
    // qgetenv gives an empty value both for an unset variable and for an empty one, so either ends
    // up unset below.
    const QByteArray old = qgetenv("TRAMVALE_HOME");
    qputenv("TRAMVALE_HOME", dir.path().toLocal8Bit());
    EXPECT_EQ(Paths::programFolder(), dir.path());
    if (old.isEmpty())
        qunsetenv("TRAMVALE_HOME");
    else
        qputenv("TRAMVALE_HOME", old);
}

// A program run from its build folder: the data files of the build folder, found from the
// executable's folder (a test's, one level below), and the executable's folder as program folder.
TEST(Paths, ABuildFolderRunFindsTheDataFilesOfItsBuildFolderAndKeepsItsOwnProgramFolder) {
    const QByteArray home = qgetenv("TRAMVALE_HOME");
    const QByteArray schema = qgetenv("TRAMVALE_SCHEMA_DIR");
    qunsetenv("TRAMVALE_HOME");
    qunsetenv("TRAMVALE_SCHEMA_DIR");
    // These checks are EXPECT and not ASSERT, so a failure still reaches the lines that restore
    // the environment.
    EXPECT_FALSE(Paths::isInstalled());
    EXPECT_EQ(Paths::programFolder(), Paths::executableFolder());
    // cleanPath folds the "..": /b/tests/../share/tramvale becomes /b/share/tramvale, the form
    // dataFolder must return.
    const QString datos = QDir::cleanPath(Paths::executableFolder() + "/../share/tramvale");
    EXPECT_EQ(Paths::dataFolder(), datos);
    EXPECT_EQ(Paths::schemaFolder(), datos + "/schema");
    EXPECT_TRUE(QFileInfo::exists(Paths::schemaFolder() + "/jet/family.sql"));
    // The variable wins over the build folder and is read again on a later call, since
    // schemaFolder has already answered without it.
    qputenv("TRAMVALE_SCHEMA_DIR", "/otra/carpeta");
    EXPECT_EQ(Paths::schemaFolder(), "/otra/carpeta");
    qunsetenv("TRAMVALE_SCHEMA_DIR");
    if (!home.isEmpty()) qputenv("TRAMVALE_HOME", home);
    if (!schema.isEmpty()) qputenv("TRAMVALE_SCHEMA_DIR", schema);
}

TEST(Paths, ReplaceFileSwapsTheWholeContent) {
    testsupport::TempDir dir;
    const QString path = dir.file("a.txt");
    ASSERT_TRUE(Paths::replaceFile(path, "uno"));
    ASSERT_TRUE(Paths::replaceFile(path, "dos"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "dos");
    EXPECT_FALSE(Paths::replaceFile("/nonexistent-folder-xyz/a.txt", "x"));
}

TEST(Paths, ReplaceFileKeepsTheModeOfTheEarlierFileAndWritesThroughALink) {
    testsupport::TempDir dir;
    const QString real = dir.file("real.ini");
    ASSERT_TRUE(Paths::replaceFile(real, "uno"));
    ASSERT_TRUE(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(real, dir.file("enlace.ini")));
    // The new content has to land in the file the link points to; a plain rename onto the link's
    // name would leave a regular file there.
    ASSERT_TRUE(Paths::replaceFile(dir.file("enlace.ini"), "dos"));
    EXPECT_TRUE(QFileInfo(dir.file("enlace.ini")).isSymLink()) << "the link stays a link";
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "dos");
    // Qt also reports the current user's rights in the 0x0F00 bits, which were not set above. For
    // the owner, 0x6640 & 0xF0FF gives 0x6040, the mode that was set.
    EXPECT_EQ(QFile::permissions(real) & 0xF0FF, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
}

// The cause a failed write tells the user, from the system's error.
TEST(Paths, AFailedWriteNamesTheFileAndTheCause) {
    testsupport::TempDir dir;
    const QString file = dir.file("VornLocal.ini");
    const struct {
        int error;
        QString reason;
    } cases[] = {
        {ENOSPC, "no queda espacio en el disco de la carpeta " + dir.path()},
        {EDQUOT, "no queda espacio en el disco de la carpeta " + dir.path()},
        {EFBIG, "el archivo supera el tamaño máximo que el sistema deja escribir"},
        {EROFS, "la carpeta " + dir.path() + " está en un disco de solo lectura"},
        {EIO, "el disco de la carpeta " + dir.path() + " no pudo completar la escritura"},
        {0, "no se pudo completar la escritura"},  // a folder that lets itself be written
    };
    // The error code is handed in, so a full or failing disk need not be produced.
    for (const auto &c : cases)
        EXPECT_EQ(Paths::writeFailureMessage(file, c.error),
                  "No se pudo escribir el archivo " + file + ": " + c.reason + ".")
            << c.error;
    QString failure;
    // Here the failure is a real one: the folder is missing, and the message names it instead of a
    // general cause.
    EXPECT_FALSE(Paths::replaceFile(dir.file("falta/a.txt"), "x", &failure));
    EXPECT_EQ(failure, "No se pudo escribir el archivo " + dir.file("falta/a.txt") + ": la carpeta " +
                           dir.file("falta") + " no existe.");
}

TEST(Paths, AMissingPathAtTheRootStaysAtTheRootAndAnEmptyFolderNamesNoFile) {
    EXPECT_EQ(Paths::resolve("\\Vorn.ini"), "/Vorn.ini");
    EXPECT_EQ(Paths::resolve("/no-existe-xyz/SS.mdb"), "/no-existe-xyz/SS.mdb");
    // Case is disregarded from the root down, but an exact match comes first: /TMP gives /tmp only
    // where no /TMP exists.
    EXPECT_EQ(Paths::resolve("/TMP"), QFileInfo::exists("/TMP") ? "/TMP" : "/tmp");
    // With no folder the result is empty even for a name with a leading backslash, which resolve
    // would place at the root.
    for (const char *name : {"\\Vorn.ini", "\\SS.mdb", "Bases.ini", ""})
        EXPECT_EQ(Paths::join("", name), "") << name;
    EXPECT_FALSE(Paths::exists(Paths::join("", "\\SS.mdb")));
}
