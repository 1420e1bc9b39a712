// Database files copied into place: never a half-made file under the target's name.
#include "JetFile.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/files/WriteAccess.h"
#include "platform/runtime/ErrorState.h"
#include "support/Umask.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

using namespace platform;
using namespace platform::db;

namespace {

QStringList entries(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

qlonglong sumOfIds(const QString &path) {
    Connection c;
    c.open(dbtest::JetFile::jetText(path));
    Recordset rs;
    rs.open("SELECT Sum(Id) FROM T", c);
    return rs.field(0).value().toLongLong();
}

TEST(JetFileCopy, AFailedCopyLeavesNothingUnderTheTargetsName) {
    testsupport::TempDir dir;
    QFile junk(dir.file("SS.mdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    try {
        copyJetFile(dir.file("SS.mdb"), dir.file("COPIA.MDB"), CopySource::Live, Paths::Publish::Replace);
        ADD_FAILURE() << "no error";
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), ErrorCode::NotADatabase);
    }
    // A preparation that fails drops the copy as well.
    dbtest::JetFile good;
    good.run({"CREATE TABLE T (Id LONG)"});
    EXPECT_THROW(copyJetFile(good.path, dir.file("COPIA.MDB"), CopySource::Live, Paths::Publish::KeepExisting,
                             [](const QString &) { throw VbError(5, "preparación"); }),
                 VbError);
    EXPECT_EQ(entries(dir.path()), QStringList{"SS.mdb"});
}

TEST(JetFileCopy, KeepExistingLeavesAFileMadeFirstAndReplaceSwapsIt) {
    dbtest::JetFile source;
    source.run({"CREATE TABLE T (Id LONG)", "INSERT INTO T VALUES (1)"});
    testsupport::TempDir dir;
    const QString target = dir.file("COBROSPAGOS.MDB");
    EXPECT_TRUE(copyJetFile(source.path, target, CopySource::Live, Paths::Publish::KeepExisting));
    source.run({"INSERT INTO T VALUES (2)"});
    EXPECT_FALSE(copyJetFile(source.path, target, CopySource::Live, Paths::Publish::KeepExisting));
    EXPECT_EQ(sumOfIds(target), 1);
    EXPECT_TRUE(copyJetFile(source.path, target, CopySource::Live, Paths::Publish::Replace));
    EXPECT_EQ(sumOfIds(target), 3);
    EXPECT_EQ(entries(dir.path()), QStringList{"COBROSPAGOS.MDB"});
}

TEST(JetFileCopy, ATemplateIsReadWithoutLeavingFilesBesideIt) {
    testsupport::TempDir dir;
    const QString plantilla = dir.file("Temporal.mdb");
    {
        Connection c;
        createJetDatabase(plantilla);
        c.open(dbtest::JetFile::jetText(plantilla));
        c.execute("CREATE TABLE T (Id LONG)");
        c.execute("INSERT INTO T VALUES (7)");
    }
    QDir(dir.path()).mkpath("Temporal");
    copyJetFile(plantilla, dir.file("Temporal/Temporal.mdb"), CopySource::Template,
                Paths::Publish::KeepExisting);
    EXPECT_EQ(entries(dir.path()), QStringList{"Temporal.mdb"});
    EXPECT_EQ(sumOfIds(dir.file("Temporal/Temporal.mdb")), 7);
}

}  // namespace

namespace {

using testsupport::Umask;

mode_t modeOf(const QString &path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 0777;
}

// A database the program makes in a folder that several accounts share lets the group write when
// the user's umask does, as any other file the program writes; SQLite alone would make it 0644.
TEST(JetFileCopy, NewDatabasesTakeTheModeTheUmaskGives) {
    for (const mode_t mask : {mode_t(002), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        const Umask umask(mask);
        testsupport::TempDir dir;
        createJetDatabase(dir.file("SS.mdb"));
        EXPECT_EQ(modeOf(dir.file("SS.mdb")), 0666 & ~mask);
        copyJetFile(dir.file("SS.mdb"), dir.file("log.cri"), CopySource::Live, Paths::Publish::Replace);
        EXPECT_EQ(modeOf(dir.file("log.cri")), 0666 & ~mask);
    }
}

// A database file, its -wal or -shm file, or its folder that this user may not write: the file is
// read as it stands, and a write is refused naming the file or folder and the cause, never with the
// engine's bare "read-only".
TEST(JetFileCopy, AFileThisUserMayNotWriteIsNamedWithTheCauseAtTheWrite) {
    struct Caso {
        const char *negado;
        int error;
        const char *causa;
    } casos[] = {
        {"SS.mdb", EACCES, "este usuario no tiene permiso para escribir en el archivo "},
        {"SS.mdb-wal", EACCES, "este usuario no tiene permiso para escribir en el archivo "},
        {"", EACCES, "este usuario no tiene permiso para escribir en la carpeta "},
        {"SS.mdb", EROFS, " está en un disco de solo lectura"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.negado);
        dbtest::JetFile file;
        file.run({"CREATE TABLE T (Id INTEGER)", "INSERT INTO T (Id) VALUES (1)"});
        // An open connection keeps the -wal and -shm files beside the database; without one the
        // folder must let them be made.
        const bool carpeta = QString::fromUtf8(caso.negado).isEmpty();
        if (carpeta) file.connection.close();
        ASSERT_EQ(QFileInfo::exists(file.path + "-wal"), !carpeta);
        const QString negado = carpeta ? file.dir.path() : file.dir.file(caso.negado);
        ASSERT_TRUE(QFileInfo::exists(negado));
        WriteAccess::setCheckForTests(
            [&](const QString &ruta) { return QFileInfo(ruta) == QFileInfo(negado) ? caso.error : 0; });
        Connection otra;
        otra.open(dbtest::JetFile::jetText(file.path));
        Recordset rs;
        rs.open("SELECT Id FROM T", otra);
        EXPECT_EQ(rs.field(0).value().toInt(), 1);
        try {
            otra.execute("INSERT INTO T (Id) VALUES (2)");
            ADD_FAILURE() << "written";
        } catch (const VbError &e) {
            EXPECT_EQ(e.number(), 3027);
            EXPECT_TRUE(e.description().contains(QFileInfo(negado).absoluteFilePath()))
                << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(caso.causa)))
                << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("sólo lectura")))
                << e.description().toStdString();
        }
        WriteAccess::setCheckForTests({});
    }
}

}  // namespace
