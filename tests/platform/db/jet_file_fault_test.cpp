// Why a database file is plainly none, said before the engine opens it: a file this user cannot
// reach because of a folder on its way is there all the same, and is never said to be missing.
#include "platform/db/DriverFactory.h"
#include "support/OtraCuenta.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Run as another account by the test below: what jetFileFault says of the file its environment names.
TEST(FallaDeArchivoJetDeOtraCuenta, DISABLED_DiceLaFalla) {
    QFile salida(qEnvironmentVariable("TRAMVALE_SALIDA"));
    ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
    salida.write(platform::db::jetFileFault(qEnvironmentVariable("TRAMVALE_ARCHIVO")).toUtf8());
}

TEST(FallaDeArchivoJet, AFileBehindAFolderTheUserMayNotEnterIsNamedWithThatFolderNotAsMissing) {
    testsupport::TempDir dir;
    EXPECT_EQ(platform::db::jetFileFault(dir.file("SS.mdb")),
              "El archivo " + dir.file("SS.mdb") + " no existe.");
    if (!testsupport::puedeActuarComoOtraCuenta())
        GTEST_SKIP() << "only root may run a copy as another account";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString cerrada = dir.file("cerrada");
    const struct {
        const char *nombre;
        QString archivo;
    } casos[] = {
        {"the folder of the file", cerrada + "/SS.mdb"},
        {"a folder on its way", cerrada + "/datos/SS.mdb"},
    };
    const testsupport::Cuenta cuenta{61071, 61071, {}, 022, dir.file("casa")};
    ASSERT_TRUE(QDir().mkpath(cuenta.casa));
    ASSERT_EQ(::chown(QFile::encodeName(cuenta.casa).constData(), cuenta.uid, cuenta.gid), 0);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(caso.archivo).absolutePath()));
        QFile archivo(caso.archivo);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        ASSERT_EQ(::chmod(QFile::encodeName(cerrada).constData(), 0700), 0);
        const QString salida = cuenta.casa + "/falla.txt";
        ASSERT_EQ(
            testsupport::correrComoCuenta("FallaDeArchivoJetDeOtraCuenta.DISABLED_DiceLaFalla", cuenta,
                                          {{"TRAMVALE_ARCHIVO", caso.archivo}, {"TRAMVALE_SALIDA", salida}}),
            0);
        QFile dicho(salida);
        ASSERT_TRUE(dicho.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(dicho.readAll()),
                  "Este usuario no tiene permiso para entrar en la carpeta " + cerrada +
                      ", que contiene el archivo " + caso.archivo + ".");
        ASSERT_TRUE(QDir(cerrada).removeRecursively());
    }
}

}  // namespace
