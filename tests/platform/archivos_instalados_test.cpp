#include "platform/files/ArchivosInstalados.h"
#include "platform/files/Paths.h"
#include "support/TempDir.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace platform;

namespace {

void escribir(const QString &ruta, const QByteArray &contenido) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(contenido);
}

QByteArray leer(const QString &ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

QStringList entradas(const QString &carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A package of three installed files beside its schema folder, used as the copies' source.
class Instalados : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(paquete.path()).mkpath("schema/jet");
        escribir(paquete.file("schema/jet/family.sql"), "CREATE TABLE x (y LONG);");
        escribir(paquete.file("Temporal.mdb"), "plantilla del paquete");
        escribir(paquete.file("IDIOMAS.MDB"), "idiomas del paquete");
        escribir(paquete.file("RetenImp.Rpt"), "informe del paquete");
        ArchivosInstalados::UsarOrigen(paquete.path());
    }
    void TearDown() override { ArchivosInstalados::UsarOrigen(QString()); }

    testsupport::TempDir paquete, programa;
};

// Each file the folder lacks comes from the package; one it has, under any spelling, is the shop's
// and stays as it is; nothing else is written there.
TEST_F(Instalados, AFolderGetsTheFilesItLacksAndKeepsThoseItHas) {
    const struct {
        const char *caso;
        QStringList propios;  // in the program folder before, with the shop's content
        QStringList despues;
    } casos[] = {
        {"empty folder", {}, {"IDIOMAS.MDB", "RetenImp.Rpt", "Temporal.mdb"}},
        {"changed IDIOMAS.MDB", {"IDIOMAS.MDB"}, {"IDIOMAS.MDB", "RetenImp.Rpt", "Temporal.mdb"}},
        {"other spelling", {"idiomas.mdb", "temporal.MDB"}, {"RetenImp.Rpt", "idiomas.mdb", "temporal.MDB"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        testsupport::TempDir carpeta;
        escribir(carpeta.file("Bases.ini"), "[SERVIDOR]\r\nRUTA_DB=/srv/vorn\r\n");
        for (const QString &propio : c.propios) escribir(carpeta.file(propio), "de la tienda");
        ASSERT_NO_THROW(ArchivosInstalados::Completar(carpeta.path()));
        EXPECT_EQ(entradas(carpeta.path()), QStringList{"Bases.ini"} + c.despues);
        for (const QString &nombre : c.despues)
            EXPECT_EQ(leer(carpeta.file(nombre)),
                      c.propios.contains(nombre) ? QByteArray("de la tienda") : leer(paquete.file(nombre)))
                << nombre.toStdString();
        EXPECT_EQ(leer(carpeta.file("Bases.ini")), "[SERVIDOR]\r\nRUTA_DB=/srv/vorn\r\n");
    }
}

// A file the package lacks too is left for its reader to report; a folder where nothing can be
// written is told with the file and the cause.
TEST_F(Instalados, AMissingPackageCopyIsSkippedAndAFailedCopyNamesTheFileAndTheCause) {
    QFile::remove(paquete.file("IDIOMAS.MDB"));
    ArchivosInstalados::Completar(programa.path());
    EXPECT_EQ(entradas(programa.path()), (QStringList{"RetenImp.Rpt", "Temporal.mdb"}));

    const QString falta = programa.file("falta");
    QString descripcion;
    EXPECT_EQ(testsupport::vbErrorNumberOf([&] { ArchivosInstalados::Completar(falta); }, &descripcion), 75);
    EXPECT_EQ(descripcion, "No se pudo escribir el archivo " + falta + "/RetenImp.Rpt: la carpeta " + falta +
                               " no existe.");
}

TEST(PathsWriteIfMissing, WritesOnlyWhereNoFileIsAndLeavesNothingBeside) {
    testsupport::TempDir dir;
    ASSERT_TRUE(Paths::writeIfMissing(dir.file("a.txt"), "primero"));
    EXPECT_TRUE(Paths::writeIfMissing(dir.file("a.txt"), "segundo"));
    EXPECT_EQ(leer(dir.file("a.txt")), "primero");
    EXPECT_EQ(entradas(dir.path()), QStringList{"a.txt"});
    QString falla;
    EXPECT_FALSE(Paths::writeIfMissing(dir.file("no/a.txt"), "x", &falla));
    EXPECT_EQ(falla, "No se pudo escribir el archivo " + dir.file("no/a.txt") + ": la carpeta " +
                         dir.file("no") + " no existe.");
}

}  // namespace
