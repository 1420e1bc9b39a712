#include "platform/files/ArchivosInstalados.h"
#include "platform/files/Paths.h"
#include "platform/files/TemporaryName.h"
#include "platform/runtime/EstaMaquina.h"
#include "support/ProcesoTerminado.h"
#include "support/TempDir.h"
#include "support/VbErrorOf.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

// A package file that cannot be read whole publishes nothing: the kernel's own files stand in for
// a disk that fails or a file cut while it is read (sysfs says 4096 bytes and gives a few; reading
// the start of a process's memory fails).
TEST_F(Instalados, AFileThatCannotBeReadWholeIsToldAndNothingIsPublished) {
    const struct {
        const char *caso;
        QString fuente;
        QString motivo;
    } casos[] = {
        {"shorter than its size", "/sys/devices/system/cpu/online", "se leyeron "},
        {"read fails", "/proc/self/mem", "el disco no pudo completar la lectura."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(paquete.file("IDIOMAS.MDB"));
        ASSERT_TRUE(QFile::link(c.fuente, paquete.file("IDIOMAS.MDB")));
        testsupport::TempDir carpeta;
        QString descripcion;
        EXPECT_EQ(testsupport::vbErrorNumberOf([&] { ArchivosInstalados::Completar(carpeta.path()); },
                                               &descripcion),
                  75);
        const QString comienzo =
            "No se pudo leer el archivo " + paquete.file("IDIOMAS.MDB") + ": " + c.motivo;
        EXPECT_TRUE(descripcion.startsWith(comienzo)) << descripcion.toStdString();
        EXPECT_EQ(entradas(carpeta.path()), QStringList{}) << "no cut copy, nothing left beside";
    }
}

// A link at the name that points at a removed file is no copy of the shop's: the package's takes
// its place. A link to a file that exists is the shop's choice and stays.
TEST_F(Instalados, ALinkToNothingIsReplacedAndALinkToAFileIsKept) {
    escribir(programa.file("compartido.mdb"), "de la tienda");
    ASSERT_TRUE(QFile::link(programa.file("borrado.mdb"), programa.file("IDIOMAS.MDB")));
    ASSERT_TRUE(QFile::link(programa.file("compartido.mdb"), programa.file("Temporal.mdb")));
    ASSERT_NO_THROW(ArchivosInstalados::Completar(programa.path()));
    const struct {
        const char *nombre;
        bool enlace;
        QByteArray contenido;
    } casos[] = {
        {"IDIOMAS.MDB", false, "idiomas del paquete"},
        {"Temporal.mdb", true, "de la tienda"},
        {"RetenImp.Rpt", false, "informe del paquete"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(QFileInfo(programa.file(c.nombre)).isSymLink(), c.enlace);
        EXPECT_EQ(leer(programa.file(c.nombre)), c.contenido);
    }
    EXPECT_EQ(entradas(programa.path()),
              (QStringList{"IDIOMAS.MDB", "RetenImp.Rpt", "Temporal.mdb", "compartido.mdb"}));
}

// A temporary name in the form of this machine's program with pid `pid` and the unique part
// `unico` (letters), beside `nombre`.
QString temporalDe(const QString &nombre, const QString &host, qint64 pid, const QString &unico) {
    const qsizetype barra = nombre.lastIndexOf('/');
    return nombre.left(barra + 1) + "." + nombre.mid(barra + 1) + "." + host + "." + QString::number(pid) +
           "-" + unico + ".tmp";
}

// A temporary name in this version's form, made by the process `p`.
QString temporalDe(const QString &nombre, const EstaMaquina::Proceso &p, const QString &unico) {
    const qsizetype barra = nombre.lastIndexOf('/');
    return nombre.left(barra + 1) + "." + nombre.mid(barra + 1) + "." + p.maquina + "-" + p.arranque + "." +
           QString::number(p.pid) + "." + p.inicio + "-" + unico + ".tmp";
}

// The temporary files of writes cut short by a crash go at the next start, in the program folder
// and in its Temporal folder: those of ended programs of this machine (a later process now has the
// pid of one, or the machine started again since, before this boot began), and those an earlier
// process with this very pid left (the files they stood for are then written). Those of a running
// program, of this process, of another machine (whatever its host name) and of a terminal cloned
// from this one's disk (another boot of this machine id, written since this boot began), and every
// other file, stay. Names of earlier
// versions, which named the machine by its host name or not at all, are judged as those versions
// did.
TEST_F(Instalados, LeftoversOfEndedProgramsAreClearedAndWritesInProgressKept) {
    const qint64 muerto = testsupport::pidTerminado();
    const qint64 propio = QCoreApplication::applicationPid();
    const qint64 vivo = ::getppid();
    const QString host = TemporaryName::hostPart();
    const QString maquina = EstaMaquina::id();
    const QString arranque = EstaMaquina::arranque();
    const EstaMaquina::Proceso terminado{maquina, arranque, muerto, "4242"};
    const EstaMaquina::Proceso corriendo{maquina, arranque, vivo, EstaMaquina::inicio(vivo)};
    const EstaMaquina::Proceso otroConSuPid{maquina, arranque, vivo, "1"};
    const EstaMaquina::Proceso deOtroArranque{maquina, "0123456789ab", vivo, EstaMaquina::inicio(vivo)};
    const EstaMaquina::Proceso deOtraMaquina{"0123456789abcdef", arranque, muerto, "4242"};
    ASSERT_FALSE(maquina.isEmpty());
    ASSERT_FALSE(corriendo.inicio.isEmpty());
    ASSERT_TRUE(QDir(programa.path()).mkpath("Temporal"));
    const QString enCurso = QFileInfo(Paths::temporaryBeside(programa.file("Temporal/CP.mdb"))).fileName();
    const struct {
        QString nombre;
        bool queda;
        bool antesDelArranque = false;  // last written before this boot began
    } casos[] = {
        {".Temporal.mdb." + QString::number(muerto) + "-3.tmp", false},
        {".VornLocal.ini." + QString::number(muerto) + "-12.tmp", false},
        {"Temporal/.COBROSPAGOS.MDB." + QString::number(muerto) + "-2.tmp", false},
        {"Temporal/.COBROSPAGOS.MDB." + QString::number(muerto) + "-2.tmp-wal", false},
        {".IDIOMAS.MDB." + QString::number(propio) + "-1.tmp", false},
        {temporalDe("RetenImp.Rpt", host, propio, "zzzzzzzzb"), false},
        {temporalDe("Temporal/COBROSPAGOS.MDB", host, muerto, "qwertyuib") + "-shm", false},
        {".IDIOMAS.MDB." + QString::number(vivo) + "-1.tmp", true},
        {"Temporal/.Temporal.mdb." + QString::number(vivo) + "-4.tmp-journal", true},
        {temporalDe("VornLocal.ini", host, vivo, "qwertyuib"), true},
        {temporalDe("VornLocal.ini", "otra-caja", muerto, "qwertyuib"), true},
        {temporalDe("Bases.ini", terminado, "qwertyuib"), false},
        {temporalDe("Temporal/CP.mdb", terminado, "qwertyuib") + "-wal", false},
        {temporalDe("Bases.ini", otroConSuPid, "qwertyuib"), false},
        {temporalDe("Bases.ini", deOtroArranque, "qwertyuib"), false, true},
        {temporalDe("VornLocal.ini", deOtroArranque, "qwertyuib"), true},
        {temporalDe("VornLocal.ini", corriendo, "qwertyuib"), true},
        {temporalDe("VornLocal.ini", deOtraMaquina, "qwertyuib"), true},
        {"Temporal/" + enCurso, true},
        {"notas." + QString::number(muerto) + "-1.tmp", true},
        {".oculto.tmp", true},
        {"VornLocal.ini", true},
    };
    const QDateTime antes = QDateTime::fromMSecsSinceEpoch(EstaMaquina::comienzoDelArranque() - 3600 * 1000);
    for (const auto &c : casos) {
        escribir(programa.file(c.nombre), "x");
        QFile archivo(programa.file(c.nombre));
        if (c.antesDelArranque)
            ASSERT_TRUE(archivo.open(QIODevice::ReadWrite) &&
                        archivo.setFileTime(antes, QFileDevice::FileModificationTime));
    }
    ArchivosInstalados::Completar(programa.path());
    for (const auto &c : casos)
        EXPECT_EQ(QFileInfo::exists(programa.file(c.nombre)), c.queda) << c.nombre.toStdString();
    for (const char *nombre : {"Temporal.mdb", "IDIOMAS.MDB", "RetenImp.Rpt"})
        EXPECT_EQ(leer(programa.file(nombre)), leer(paquete.file(nombre))) << nombre;
}

// The next names this process will take, taken already (as by files of its own an earlier process
// with the same pid could not have left): each is another try, and the file is written.
TEST(PathsWriteIfMissing, ATemporaryNameTakenIsAnotherTryNeverTheFileMadeByAnotherProgram) {
    testsupport::TempDir dir;
    const QString destino = dir.file("IDIOMAS.MDB");
    const QString actual = Paths::temporaryBeside(destino);
    // The unique part ends with the call's count in letters: the next counts follow it.
    static const QRegularExpression forma("^(.*-[a-z]{8})([a-z]+)\\.tmp$");
    const QRegularExpressionMatch m = forma.match(actual);
    ASSERT_TRUE(m.hasMatch()) << actual.toStdString();
    auto cuenta = [](QString letras) {
        quint64 n = 0;
        for (QChar c : letras) n = n * 26 + quint64(c.unicode() - 'a');
        return n;
    };
    auto letras = [](quint64 n) {
        QString t;
        do {
            t.prepend(QChar(char('a' + n % 26)));
            n /= 26;
        } while (n > 0);
        return t;
    };
    const quint64 ahora = cuenta(m.captured(2));
    for (quint64 siguiente = ahora + 1; siguiente <= ahora + 5; ++siguiente)
        escribir(m.captured(1) + letras(siguiente) + ".tmp", "resto");
    QString falla;
    ASSERT_TRUE(Paths::writeIfMissing(destino, "idiomas", &falla)) << falla.toStdString();
    EXPECT_EQ(leer(destino), "idiomas");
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
