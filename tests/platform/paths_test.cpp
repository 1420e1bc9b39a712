#include "platform/files/Paths.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace platform;

TEST(Paths, JoinsBackslashNamesAndFindsExistingNamesWithoutRegardToCase) {
    testsupport::TempDir dir;
    QDir(dir.path()).mkpath("Temporal/Juan");
    QFile f(dir.file("Temporal/Juan/COBROSPAGOS.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(Paths::join(dir.path(), "\\temporal\\juan\\CobrosPagos.mdb"),
              dir.file("Temporal/Juan/COBROSPAGOS.MDB"));
    EXPECT_EQ(Paths::join(dir.path() + "/", "Temporal\\Nuevo.mdb"), dir.file("Temporal/Nuevo.mdb"));
    EXPECT_TRUE(Paths::exists(dir.path() + "\\TEMPORAL\\juan"));
}

TEST(Paths, ProgramFolderFollowsTramvaleHome) {
    testsupport::TempDir dir;
    const QByteArray old = qgetenv("TRAMVALE_HOME");
    qputenv("TRAMVALE_HOME", dir.path().toLocal8Bit());
    EXPECT_EQ(Paths::programFolder(), dir.path());
    if (old.isEmpty())
        qunsetenv("TRAMVALE_HOME");
    else
        qputenv("TRAMVALE_HOME", old);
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

TEST(Paths, AMissingPathAtTheRootStaysAtTheRootAndAnEmptyFolderNamesNoFile) {
    EXPECT_EQ(Paths::resolve("\\Vorn.ini"), "/Vorn.ini");
    EXPECT_EQ(Paths::resolve("/no-existe-xyz/SS.mdb"), "/no-existe-xyz/SS.mdb");
    EXPECT_EQ(Paths::resolve("/TMP"), QFileInfo::exists("/TMP") ? "/TMP" : "/tmp");
    for (const char *name : {"\\Vorn.ini", "\\SS.mdb", "Bases.ini", ""})
        EXPECT_EQ(Paths::join("", name), "") << name;
    EXPECT_FALSE(Paths::exists(Paths::join("", "\\SS.mdb")));
}
