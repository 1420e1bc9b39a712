// Files made in a folder that several accounts share through its group (the server folder, as the
// README makes it) stay that group's to write, whatever the umask of the clerk who made them.
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/Recordset.h"
#include "platform/files/Paths.h"
#include "support/BasesRetenidas.h"
#include "support/TempDir.h"
#include "support/Umask.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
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
        bool todos;  // everyone writes it
    } carpetas[] = {
        {"group folder, setgid", 02770, true, false},
        {"group folder without setgid", 0770, true, false},
        {"private folder", 0700, false, false},
        {"folder everyone writes, setgid", 02777, true, true},
        {"folder everyone writes", 0777, true, true},
        {"folder everyone writes with the sticky bit", 01777, false, true},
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
    // Where everyone writes, everyone may write what is made there, whether the writer is in the
    // folder's group or not: a clerk outside it works there too.
    const mode_t deTodos = 006;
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
                EXPECT_EQ(e.modo, carpeta.compartida ? base | 060 | (carpeta.todos ? deTodos : 0) : base);
                if (carpeta.compartida) {
                    EXPECT_EQ(e.grupo, grupo);
                }
            }
        }
    }
}

// A clerk's program holding databases open, run as that clerk by the test below.
TEST(CarpetaCompartidaDeOtraCuenta, DISABLED_AbreLasBases) {
    testsupport::AbrirBasesDelEntorno();
}

// Two clerks of one group: the first makes the activity log and a database in the shared folder and
// keeps them open, so the engine's -wal and -shm beside them are the first clerk's; the second
// writes both meanwhile. With or without setgid, and in a folder everyone writes, whatever umask
// the clerks have; in a folder everyone writes whose group neither clerk is in, too.
TEST(CarpetaCompartida, WhileOneClerkHoldsTheDatabasesOpenAnotherClerkWritesThem) {
    if (!testsupport::puedeActuarComoOtraCuenta())
        GTEST_SKIP() << "only root may run a copy as another account";
    constexpr uint kGrupo = 61030;
    const char *const kPrueba = "CarpetaCompartidaDeOtraCuenta.DISABLED_AbreLasBases";
    const struct {
        mode_t modo;
        bool enElGrupo;  // the clerks are in the folder's group
    } carpetas[] = {{02770, true}, {0770, true}, {02777, true}, {0777, false}};
    for (const auto &[modo, enElGrupo] : carpetas) {
        for (const uint mascara : {002u, 022u}) {
            SCOPED_TRACE("folder 0" + QString::number(modo, 8).toStdString() + ", umask 0" +
                         QString::number(mascara, 8).toStdString() +
                         (enElGrupo ? "" : ", clerks outside its group"));
            testsupport::TempDir dir;
            ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
            const QString datos = dir.file("datos");
            ASSERT_TRUE(QDir().mkpath(datos));
            ASSERT_EQ(::chown(QFile::encodeName(datos).constData(), 0, kGrupo), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(datos).constData(), modo), 0);
            const QList<uint> grupos = enElGrupo ? QList<uint>{kGrupo} : QList<uint>{};
            testsupport::Cuenta ana{61031, 61031, grupos, mascara, dir.file("ana")};
            testsupport::Cuenta luis{61032, 61032, grupos, mascara, dir.file("luis")};
            for (const auto &c : {ana, luis}) {
                ASSERT_TRUE(QDir().mkpath(c.casa));
                ASSERT_EQ(::chown(QFile::encodeName(c.casa).constData(), c.uid, c.gid), 0);
            }
            const QStringList bases{datos + "/log.cri", datos + "/SS.mdb"};
            const auto abiertas = testsupport::RetenerBases(kPrueba, ana, bases, true);
            ASSERT_TRUE(abiertas) << "the first clerk could not open the databases";
            for (const QString &base : bases)
                for (const char *companero : {"-wal", "-shm"}) {
                    SCOPED_TRACE((base + companero).toStdString());
                    const Estado e = estadoDe(base + companero);
                    if (enElGrupo) {
                        EXPECT_EQ(e.grupo, kGrupo);
                        EXPECT_EQ(e.modo & 060, 060u);
                    }
                    // A clerk outside the group may come to a folder everyone writes at any time.
                    if (modo & S_IWOTH) {
                        EXPECT_EQ(e.modo & 006, 006u);
                    }
                }
            EXPECT_EQ(testsupport::EscribirEnBases(kPrueba, luis, bases), 0) << "the second clerk";
            EXPECT_EQ(testsupport::Soltar(*abiertas), 0) << "the first clerk";
            for (const QString &base : bases) {
                db::Connection conexion;
                conexion.open(db::jetConnectionText(base));
                db::Recordset filas;
                filas.open("SELECT Quien FROM Marca ORDER BY Quien", conexion);
                EXPECT_EQ(filas.recordCount(), 2) << base.toStdString();
            }
        }
    }
}

// A -wal a clerk left in its own group (as an earlier version did, in a folder without setgid) is
// given the folder's group when that clerk's program opens the database again.
TEST(CarpetaCompartida, AnEngineFileTheClerkLeftInItsOwnGroupIsMendedWhenItsProgramOpensTheDatabase) {
    if (!testsupport::puedeActuarComoOtraCuenta())
        GTEST_SKIP() << "only root may run a copy as another account";
    constexpr uint kGrupo = 61040;
    testsupport::TempDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString datos = dir.file("datos");
    ASSERT_TRUE(QDir().mkpath(datos));
    ASSERT_EQ(::chown(QFile::encodeName(datos).constData(), 0, kGrupo), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(datos).constData(), 0770), 0);
    const testsupport::Cuenta ana{61041, 61041, {kGrupo}, 022, dir.file("ana")};
    ASSERT_TRUE(QDir().mkpath(ana.casa));
    ASSERT_EQ(::chown(QFile::encodeName(ana.casa).constData(), ana.uid, ana.gid), 0);
    const QString base = datos + "/log.cri";
    {
        db::createJetDatabase(base);
        db::Connection nueva;
        nueva.open(db::jetConnectionText(base));
        nueva.execute("CREATE TABLE Marca (Quien TEXT(20))");
    }
    ASSERT_EQ(::chown(QFile::encodeName(base).constData(), ana.uid, kGrupo), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(base).constData(), 0660), 0);
    QFile wal(base + "-wal");
    ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
    wal.close();
    ASSERT_EQ(::chown(QFile::encodeName(base + "-wal").constData(), ana.uid, ana.gid), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(base + "-wal").constData(), 0644), 0);
    const auto abierta =
        testsupport::RetenerBases("CarpetaCompartidaDeOtraCuenta.DISABLED_AbreLasBases", ana, {base}, true);
    ASSERT_TRUE(abierta);
    const Estado e = estadoDe(base + "-wal");
    EXPECT_EQ(e.grupo, kGrupo);
    EXPECT_EQ(e.modo & 060, 060u);
    EXPECT_EQ(testsupport::Soltar(*abierta), 0);
}

}  // namespace
