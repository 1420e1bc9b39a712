// Files made in a folder that several accounts share through its group (the server folder, as the
// README makes it) stay that group's to write, whatever the umask of the clerk who made them.
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/files/Paths.h"
#include "support/TempDir.h"
#include "support/Umask.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <functional>

using namespace platform;

namespace {

struct Estado {
    mode_t modo = 0;
    gid_t grupo = 0;
};

Estado estadoDe(const QString &ruta) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(ruta).constData(), &info), 0) << ruta.toStdString();
    return {info.st_mode & 07777, info.st_gid};
}

// The group a shared folder belongs to: one this process is not in by itself (root may give any),
// else its own.
gid_t grupoCompartido() {
    return ::geteuid() == 0 ? gid_t(61000) : ::getegid();
}

TEST(CarpetaCompartida, FilesMadeInAGroupFolderLetTheGroupWriteWhateverTheUmask) {
    struct Carpeta {
        const char *nombre;
        mode_t modo;
        bool compartida;
    } carpetas[] = {
        {"group folder, setgid", 02770, true},
        {"group folder without setgid", 0770, true},
        {"private folder", 0700, false},
        {"folder everyone writes", 01777, false},
    };
    struct Escritor {
        const char *nombre;
        mode_t anterior;  // the mode of a file already there, 0 for none
        std::function<void(const QString &carpeta, const QString &ruta)> escribir;
    } escritores[] = {
        {"replaceFile", 0,
         [](const QString &, const QString &r) { ASSERT_TRUE(Paths::replaceFile(r, "x")); }},
        {"replaceFile over a 0640 file", 0640,
         [](const QString &, const QString &r) { ASSERT_TRUE(Paths::replaceFile(r, "y")); }},
        {"writeIfMissing", 0,
         [](const QString &, const QString &r) { ASSERT_TRUE(Paths::writeIfMissing(r, "x")); }},
        {"a new database", 0, [](const QString &, const QString &r) { db::createJetDatabase(r); }},
        {"a database copied into place", 0,
         [](const QString &c, const QString &r) {
             db::createJetDatabase(c + "/origen.mdb");
             db::copyJetFile(c + "/origen.mdb", r, db::CopySource::Template, Paths::Publish::KeepExisting);
         }},
    };
    const gid_t grupo = grupoCompartido();
    for (const mode_t mascara : {mode_t(022), mode_t(077)}) {
        const testsupport::Umask umask(mascara);
        for (const Carpeta &carpeta : carpetas) {
            for (const Escritor &escritor : escritores) {
                SCOPED_TRACE(std::string(carpeta.nombre) + ", " + escritor.nombre + ", umask 0" +
                             std::to_string(mascara >> 3));
                testsupport::TempDir dir;
                const QByteArray c = QFile::encodeName(dir.path());
                ASSERT_EQ(::chown(c.constData(), uid_t(-1), grupo), 0);
                ASSERT_EQ(::chmod(c.constData(), carpeta.modo), 0);
                const QString ruta = dir.file("log.cri");
                if (escritor.anterior) {
                    ASSERT_TRUE(Paths::replaceFile(ruta, "antes"));
                    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), escritor.anterior), 0);
                }
                escritor.escribir(dir.path(), ruta);
                const mode_t base = escritor.anterior ? escritor.anterior : 0666 & ~mascara;
                const Estado e = estadoDe(ruta);
                EXPECT_EQ(e.modo, carpeta.compartida ? base | 060 : base);
                if (carpeta.compartida) {
                    EXPECT_EQ(e.grupo, grupo);
                }
            }
        }
    }
}

// The engine's own files beside a database take its mode: a log made by a clerk with umask 022
// lends the group's write to its -wal and -shm files too.
TEST(CarpetaCompartida, TheEnginesFilesBesideADatabaseTakeItsMode) {
    const testsupport::Umask umask(022);
    testsupport::TempDir dir;
    const QByteArray c = QFile::encodeName(dir.path());
    ASSERT_EQ(::chown(c.constData(), uid_t(-1), grupoCompartido()), 0);
    ASSERT_EQ(::chmod(c.constData(), 02770), 0);
    db::createJetDatabase(dir.file("log.cri"));
    db::Connection abierta;
    abierta.open(db::jetConnectionText(dir.file("log.cri")));
    abierta.execute("CREATE TABLE T (Id INTEGER)");
    for (const char *companero : {"-wal", "-shm"}) {
        SCOPED_TRACE(companero);
        const Estado e = estadoDe(dir.file("log.cri") + companero);
        EXPECT_EQ(e.modo, 0664u);
        EXPECT_EQ(e.grupo, grupoCompartido());
    }
}

}  // namespace
