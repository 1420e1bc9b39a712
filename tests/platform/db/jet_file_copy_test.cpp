// Database files copied into place: never a half-made file under the target's name.
#include "JetFile.h"
#include "platform/db/ErrorCodes.h"
#include "platform/db/JetFileCopy.h"
#include "platform/runtime/ErrorState.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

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
