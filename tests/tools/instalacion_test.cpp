// The build installed with `cmake --install` into a scratch prefix and used from there as a shop
// uses the package: from another folder, with no TRAMVALE_SCHEMA_DIR nor TRAMVALE_HOME, in a home
// of its own. The program, the demo maker and the certificate tool find their files relative to
// their executables; the program's window is driven by a preloaded hand (tests/instalacion).
#include "platform/db/Connection.h"
#include "platform/runtime/AyudaYVersion.h"
#include "support/ImpresorasPdf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

// What one run of an installed program leaves: its exit code and its two streams decoded as UTF-8.
// The streams stay apart because the tests check which of them a message comes out on. A code of
// -1 means the process did not exit normally, a value no real exit code takes here.
struct Salida {
    int codigo = -1;
    QString salida, errores;
};

// Each test gets a fixture object of its own, so it installs again into its own prefix and starts
// with an empty home. Tests call correr or correrPrograma, which start a program from the prefix
// in one of the two environments built below, and then look at the Salida and at the files under
// raiz.
class Instalacion : public ::testing::Test {
protected:
    void SetUp() override {
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        // A skip in SetUp also keeps the test body from running, so a machine without cmake or
        // without the preloaded library reports skipped tests, not failed ones.
        if (cmake.isEmpty()) GTEST_SKIP() << "cmake no está instalado";
        if (!QFileInfo::exists(conductor())) GTEST_SKIP() << "tramvale_conductor not built";
        QProcess instalar;
        // With both channels merged, the readAll in the exit code check shows cmake's errors along
        // with its progress.
        instalar.setProcessChannelMode(QProcess::MergedChannels);
        instalar.start(cmake, {QStringLiteral("--install"), carpetaDeCompilacion(),
                               QStringLiteral("--prefix"), prefijo()});
        ASSERT_TRUE(instalar.waitForFinished(120000));
        ASSERT_EQ(instalar.exitCode(), 0) << instalar.readAll().toStdString();
        // casa becomes HOME, run becomes XDG_RUNTIME_DIR and otra is the working folder of the
        // runs. The program folder inside casa is not made here: one test checks that it stays
        // absent, and the others create it themselves or let tramvale-demo do it.
        for (const char *carpeta : {"casa", "otra", "run"}) ASSERT_TRUE(QDir().mkpath(raiz.file(carpeta)));
        // The XDG rules want the runtime folder open to its owner alone (0700), and Qt warns on
        // standard error about other permissions.
        QFile::setPermissions(raiz.file("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    static QString carpetaDeCompilacion() {
        // The test executable sits one folder below the build root. cleanPath folds the "/.."
        // away, so /b/tests/.. becomes /b. The library test searches ldd's output for this text,
        // and an unfolded path would not match there.
        return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    }
    static QString conductor() {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/libtramvale_conductor.so");
    }
    QString prefijo() const { return raiz.file(QStringLiteral("prefijo")); }
    // This is the default data folder under HOME. It holds only while entorno sets HOME to casa
    // and removes XDG_DATA_HOME; change the three together.
    QString programa() const { return raiz.file(QStringLiteral("casa/.local/share/tramvale")); }

    // A home of its own, no display, nothing that points at the build or the sources.
    QProcessEnvironment entorno() const {
        // Returned by value, so a test can add variables to its copy without touching another run
        // or the test process itself.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char *v : {"TRAMVALE_SCHEMA_DIR", "TRAMVALE_HOME", "DISPLAY", "WAYLAND_DISPLAY",
                              "QT_QPA_PLATFORM", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            e.remove(QLatin1String(v));
        e.insert(QStringLiteral("HOME"), raiz.file(QStringLiteral("casa")));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), raiz.file(QStringLiteral("run")));
        return e;
    }
    // The program off screen with the clerk's hand preloaded. The hand comes before the sanitizer's
    // runtime in the list of libraries, which the sanitizer is told to accept.
    QProcessEnvironment conMano() const {
        QProcessEnvironment e = entorno();
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.insert(QStringLiteral("LD_PRELOAD"), conductor());
        // Options already set are kept, and the new one is joined with the colon that separates
        // them. With none set, the value is just ":verify_asan_link_order=0".
        e.insert(QStringLiteral("ASAN_OPTIONS"),
                 e.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        return e;
    }

    // Runs one program from the prefix's bin to its end and gathers its result. The working folder
    // is otra, so a program that looked for its files in the current folder would not find them.
    Salida correr(const QString &nombre, const QStringList &argumentos, const QProcessEnvironment &e) const {
        QProcess p;
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(raiz.file(QStringLiteral("otra")));
        p.start(prefijo() + QStringLiteral("/bin/") + nombre, argumentos);
        Salida s;
        // A run over three minutes is marked as a failure but does not return early: the process
        // is killed and waited for, so what it had printed is still collected for the caller's
        // messages.
        if (!p.waitForFinished(180000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << nombre.toStdString() << " did not end";
        }
        // A killed or crashed process has no exit code worth reading, so it gives -1 and cannot
        // pass for an expected 0, 1, 2 or 3.
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.salida = QString::fromUtf8(p.readAllStandardOutput());
        s.errores = QString::fromUtf8(p.readAllStandardError());
        return s;
    }
    // As the menu does: a first start that sets the regional formats ends with 3 and starts again.
    Salida correrPrograma() const {
        Salida s = correr(QStringLiteral("tramvale"), {}, conMano());
        // Only one restart is allowed. A second 3 goes back to the caller, whose check for 0 then
        // fails. The first run's output is dropped, so the callers see the messages of the last
        // run only.
        if (s.codigo == 3) s = correr(QStringLiteral("tramvale"), {}, conMano());
        return s;
    }

    // The prefix, the home, the runtime folder and the working folder are all paths inside this
    // one.
    testsupport::TempDir raiz;
};

// Every file under the home, with its size: what a run that must write nothing is compared on.
QStringList contenido(const QString &carpeta) {
    QStringList archivos;
    // Hidden is needed to go down into .local, where the program folder lies; without it the
    // comparison would miss what is written there.
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // A folder counts as 0 because its own size depends on the file system. An entry reads
        // like "<path>/Bases.ini 40".
        archivos << info.filePath() + QLatin1Char(' ') + QString::number(info.isDir() ? 0 : info.size());
    }
    // QDirIterator promises no order, and the lists are compared element by element.
    archivos.sort();
    return archivos;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Whoever compares
// two results must first check that one is not empty, or two absent files would count as equal.
QByteArray bytesDe(const QString &ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Without a display the program and its tools answer --help and --version, and the program ends
// with its own words and code 1, never Qt's abort, having written nothing.
// An installed program needs nothing of the build: the libraries it loads are the system's or the
// prefix's own.
TEST_F(Instalacion, EachInstalledProgramLoadsNoLibraryOfTheBuild) {
    const QDir bin(prefijo() + QStringLiteral("/bin"));
    const QStringList programas = bin.entryList(QDir::Files);
    // Without this an empty bin folder would pass, since the loop would check nothing.
    ASSERT_FALSE(programas.isEmpty());
    QProcessEnvironment e = entorno();
    // A library path inherited from the shell could resolve libraries that the installed programs
    // would not find by themselves.
    e.remove(QStringLiteral("LD_LIBRARY_PATH"));
    for (const QString &nombre : programas) {
        QProcess ldd;
        ldd.setProcessEnvironment(e);
        ldd.start(QStringLiteral("ldd"), {bin.filePath(nombre)});
        ASSERT_TRUE(ldd.waitForFinished(60000)) << nombre.toStdString();
        const QString salida = QString::fromUtf8(ldd.readAllStandardOutput());
        EXPECT_EQ(ldd.exitCode(), 0) << nombre.toStdString();
        // ldd names an unresolved library as "not found" in its text, so the text is checked as
        // well as the exit code.
        EXPECT_FALSE(salida.contains(QStringLiteral("not found"))) << salida.toStdString();
        // The final slash keeps a neighbouring folder from matching: with the build in /x/build, a
        // library in /x/build-deps is not taken for one of the build's.
        EXPECT_FALSE(salida.contains(carpetaDeCompilacion() + QLatin1Char('/'))) << salida.toStdString();
    }
}

TEST_F(Instalacion, WithoutADisplayNothingAbortsAndNothingIsWritten) {
    // The program folder needs its Bases.ini here: without one, the program complains of that file
    // before it mentions the display, as a later test shows.
    ASSERT_TRUE(QDir().mkpath(programa()));
    QFile bases(programa() + QStringLiteral("/Bases.ini"));
    ASSERT_TRUE(bases.open(QIODevice::WriteOnly));
    bases.write("[SERVIDOR]\r\nRUTA_DB=" + raiz.file(QStringLiteral("otra")).toUtf8() + "\r\n");
    // Closing writes the buffered text out, so the listing taken next records the final size and
    // the programs read the whole file.
    bases.close();
    const QStringList antes = contenido(raiz.file(QStringLiteral("casa")));
    // The blank before and the line end after make the match exact: the expected text is the
    // program's name, a blank, the version and a line end, so a longer version with the same
    // beginning does not pass.
    const QString version = QStringLiteral(" ") + platform::versionDelPrograma() + QLatin1Char('\n');
    // Three variations on an environment without a display: a window platform asked for by name
    // with no display set, a display number that is expected not to answer, and Qt's off-screen
    // platform, which needs no display.
    QProcessEnvironment xcb = entorno(), inalcanzable = entorno(), fuera = entorno();
    xcb.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    inalcanzable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    fuera.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString otra = raiz.file(QStringLiteral("otra"));
    // One row per run: program, arguments, environment, expected code, and the stream and first
    // words of the expected message.
    const struct {
        const char *programa;
        QStringList argumentos;
        QProcessEnvironment entorno;
        int codigo;
        bool enLaSalida;  // on standard output, else on standard error
        QString comienzo;
    } casos[] = {
        {"tramvale",
         {},
         entorno(),
         1,
         false,
         "tramvale: no hay pantalla: no están definidas DISPLAY (X11) ni "
         "WAYLAND_DISPLAY (Wayland). Inicie Tramvale desde una sesión gráfica"},
        {"tramvale",
         {},
         xcb,
         1,
         false,
         "tramvale: no hay pantalla para la plataforma de ventanas pedida "
         "(QT_QPA_PLATFORM=xcb)"},
        {"tramvale", {}, inalcanzable, 1, false, "tramvale: no se pudo abrir la pantalla"},
        {"tramvale", {"--help"}, entorno(), 0, true, "Uso: tramvale [--help] [--version]\n"},
        {"tramvale", {"--help"}, fuera, 0, true, "Uso: tramvale [--help] [--version]\n"},
        {"tramvale", {"--version"}, entorno(), 0, true, "tramvale" + version},
        {"tramvale", {"--version"}, fuera, 0, true, "tramvale" + version},
        {"tramvale-certificado", {"--help"}, entorno(), 0, true, "Uso: tramvale-certificado <carpeta"},
        {"tramvale-certificado", {"--version"}, entorno(), 0, true, "tramvale-certificado" + version},
        {"tramvale-demo", {"--help"}, entorno(), 0, true, "Uso: tramvale-demo <carpeta>"},
        {"tramvale-demo", {"--version"}, entorno(), 0, true, "tramvale-demo" + version},
        {"tramvale-autorizador-demo",
         {"--help"},
         entorno(),
         0,
         true,
         "Uso: tramvale-autorizador-demo <carpeta"},
        {"tramvale-autorizador-demo", {"--version"}, fuera, 0, true, "tramvale-autorizador-demo" + version},
        // The tools end as the program does: 1 for what keeps them from starting, 2 for a wrong
        // command line.
        {"tramvale-certificado",
         {programa(), "iibb", "1"},
         entorno(),
         1,
         false,
         "tramvale-certificado: no hay pantalla para la ventana de informes: use --pdf <archivo>"},
        {"tramvale-certificado",
         {programa(), "iibb", "1"},
         inalcanzable,
         1,
         false,
         "tramvale-certificado: no se pudo abrir la pantalla"},
        {"tramvale-certificado",
         {otra, "iibb", "1", "--pdf", otra + "/c.pdf"},
         inalcanzable,
         1,
         false,
         "tramvale-certificado: no se encontró Bases.ini en " + otra},
        {"tramvale-certificado", {programa(), "iibb"}, entorno(), 2, false, "Uso: tramvale-certificado"},
        {"tramvale-autorizador-demo",
         {otra, "--una-vez"},
         entorno(),
         1,
         false,
         "tramvale-autorizador-demo: no se encontró Bases.ini en " + otra},
        {"tramvale-autorizador-demo", {"--demora"}, entorno(), 2, false, "Uso: tramvale-autorizador-demo"},
        {"tramvale-demo", {}, entorno(), 1, false, "tramvale-demo: "},
        {"tramvale-demo", {"--dsn"}, entorno(), 2, false, "Uso: tramvale-demo"},
    };
    for (const auto &c : casos) {
        // The rows share the same checks, so a failure needs the command line and display settings
        // to tell which row it belongs to.
        SCOPED_TRACE(std::string(c.programa) + " " + c.argumentos.join(' ').toStdString() + " " +
                     c.entorno.value(QStringLiteral("QT_QPA_PLATFORM")).toStdString() +
                     c.entorno.value(QStringLiteral("DISPLAY")).toStdString());
        const Salida s = correr(QLatin1String(c.programa), c.argumentos, c.entorno);
        EXPECT_EQ(s.codigo, c.codigo) << s.errores.toStdString();
        // Qt's own warnings may come before the program's words on standard error.
        EXPECT_TRUE(c.enLaSalida ? s.salida.startsWith(c.comienzo)
                                 : s.errores.startsWith(c.comienzo) || s.errores.contains('\n' + c.comienzo))
            << s.salida.toStdString() << s.errores.toStdString();
        // "Reinstalling" belongs to the message Qt prints when it cannot start a platform plugin,
        // just before it aborts. Seeing it means the program let Qt try before checking the
        // display itself.
        EXPECT_FALSE(s.errores.contains(QStringLiteral("Reinstalling"))) << s.errores.toStdString();
        // Compared after each row and not once at the end, so a write is reported under the row
        // that first caused it.
        EXPECT_EQ(contenido(raiz.file(QStringLiteral("casa"))), antes);
    }
}

// A new shop's terminal: the server folder made elsewhere, the program folder with its Bases.ini
// and the clerk's window choices only. The installed files come at the first start, the program
// invoices and writes its PDF, and the shop's own IDIOMAS.MDB is kept.
TEST_F(Instalacion, AProgramFolderWithOnlyBasesIniGetsTheInstalledFilesAndInvoices) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    // Made under otra, outside the home, so the program folder in casa receives only what the test
    // puts there.
    const QString demo = raiz.file(QStringLiteral("otra/demo"));
    const Salida hecha = correr(QStringLiteral("tramvale-demo"), {demo}, entorno());
    ASSERT_EQ(hecha.codigo, 0) << hecha.errores.toStdString();
    ASSERT_TRUE(QDir().mkpath(programa()));
    QFile bases(programa() + QStringLiteral("/Bases.ini"));
    ASSERT_TRUE(bases.open(QIODevice::WriteOnly));
    bases.write("[SERVIDOR]\r\nRUTA_DB=" + demo.toUtf8() + "/servidor\r\n");
    bases.close();
    ASSERT_TRUE(QFile::copy(demo + QStringLiteral("/programa/VornLocal.ini"),
                            programa() + QStringLiteral("/VornLocal.ini")));
    // The shop's IDIOMAS.MDB: the package's with a translation of its own.
    const QString idiomas = programa() + QStringLiteral("/IDIOMAS.MDB");
    ASSERT_TRUE(QFile::copy(prefijo() + QStringLiteral("/share/tramvale/IDIOMAS.MDB"), idiomas));
    {
        // The inner block ends the connection's life before the file's bytes are read below.
        platform::db::Connection base;
        base.open(platform::db::jetConnectionText(idiomas));
        base.execute(
            QStringLiteral("INSERT INTO Idiomas_Equivalencias (idIdioma, Texto, Traduccion) "
                           "VALUES (2, 'Mostrador', 'Balcão')"));
    }
    // Taken after the insertion, so it differs from the package's copy: if the first start put the
    // package's file over it, the comparison after the run would fail.
    const QByteArray propio = bytesDe(idiomas);

    const Salida corrida = correrPrograma();
    EXPECT_EQ(corrida.codigo, 0) << corrida.errores.toStdString();
    // Exit code 0 alone would not show that the hand got through its steps; this line on standard
    // error does.
    EXPECT_TRUE(corrida.errores.contains(QStringLiteral("conductor: corrida terminada")))
        << corrida.errores.toStdString();
    // None of these three was put in the program folder by the test, so finding them there equal
    // to the package's shows that the run brought them.
    for (const char *nombre : {"Temporal.mdb", "RetenIIBB.Rpt", "RetenImp.Rpt"}) {
        const QByteArray paquete =
            bytesDe(prefijo() + QStringLiteral("/share/tramvale/") + QLatin1String(nombre));
        EXPECT_FALSE(paquete.isEmpty()) << nombre;
        EXPECT_EQ(bytesDe(programa() + QLatin1Char('/') + QLatin1String(nombre)), paquete) << nombre;
    }
    EXPECT_EQ(bytesDe(idiomas), propio);
    const QStringList facturas = QDir(programa() + QStringLiteral("/Comprobantes"))
                                     .entryList({QStringLiteral("FV-A-0001-*-E1-S2.pdf")}, QDir::Files);
    // Fatal on purpose: facturas.front() below is not valid on an empty list. The star in the
    // pattern stands for the invoice number, which the test leaves open.
    ASSERT_EQ(facturas.size(), 1) << corrida.errores.toStdString();
    EXPECT_TRUE(
        testsupport::ImpresorasPdf::texto(programa() + QStringLiteral("/Comprobantes/") + facturas.front())
            .contains(QStringLiteral("Almacén Don Tito")));
}

// The same message is expected by two routes: on standard error when there is no display, and in a
// box, which the hand reports with "conductor: caja: ", when the program runs off screen. Both use
// correr directly, since code 1 is expected at the first start and a 3 would be a failure.
TEST_F(Instalacion, WithoutBasesIniTheProgramSaysWhereItLookedAndHowToMakeADemoAndWritesNothing) {
    const QString mensaje =
        QStringLiteral("No se encontró el archivo Bases.ini en la carpeta del programa ") + programa();
    const Salida sinPantalla = correr(QStringLiteral("tramvale"), {}, entorno());
    EXPECT_EQ(sinPantalla.codigo, 1) << sinPantalla.errores.toStdString();
    EXPECT_TRUE(sinPantalla.errores.startsWith(mensaje)) << sinPantalla.errores.toStdString();
    for (const char *parte : {"[SERVIDOR]", "RUTA_DB=", "tramvale-demo"})
        EXPECT_TRUE(sinPantalla.errores.contains(QLatin1String(parte))) << parte;

    const Salida enCaja = correr(QStringLiteral("tramvale"), {}, conMano());
    EXPECT_EQ(enCaja.codigo, 1) << enCaja.errores.toStdString();
    EXPECT_TRUE(enCaja.errores.contains(QStringLiteral("conductor: caja: ") + mensaje))
        << enCaja.errores.toStdString();
    // SetUp makes casa but not this folder, so its presence could only come from one of the two
    // runs.
    EXPECT_FALSE(QFileInfo::exists(programa())) << "no half installation";
}

TEST_F(Instalacion, TheDemoMadeFromThePrefixInvoicesAndPrintsAndTheCertificateToolWritesItsPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    // With no arguments the demo goes to the default program folder, as the Bases.ini check below
    // confirms. It succeeds because that folder does not exist yet; in the display test, where
    // Bases.ini is already there, the same command ends with 1.
    const Salida demo = correr(QStringLiteral("tramvale-demo"), {}, entorno());
    ASSERT_EQ(demo.codigo, 0) << demo.errores.toStdString();
    EXPECT_TRUE(demo.salida.contains(QStringLiteral("Para iniciarla: Tramvale en el menú de aplicaciones")))
        << demo.salida.toStdString();
    ASSERT_TRUE(QFileInfo::exists(programa() + QStringLiteral("/Bases.ini")));

    const Salida corrida = correrPrograma();
    EXPECT_EQ(corrida.codigo, 0) << corrida.errores.toStdString();
    EXPECT_TRUE(corrida.errores.contains(QStringLiteral("conductor: corrida terminada")))
        << corrida.errores.toStdString();
    const QStringList facturas = QDir(programa() + QStringLiteral("/Comprobantes"))
                                     .entryList({QStringLiteral("FV-A-0001-*-E1-S2.pdf")}, QDir::Files);
    ASSERT_EQ(facturas.size(), 1) << corrida.errores.toStdString();
    const QString factura =
        testsupport::ImpresorasPdf::texto(programa() + QStringLiteral("/Comprobantes/") + facturas.front());
    EXPECT_TRUE(factura.contains(QStringLiteral("Almacén Don Tito"))) << factura.toStdString();

    // A PDF needs no display: none, or one that does not answer.
    QProcessEnvironment inalcanzable = entorno();
    inalcanzable.insert(QStringLiteral("DISPLAY"), QStringLiteral(":97"));
    // The amounts are written the Argentine way, with a point for thousands and a comma for
    // decimals: "2.336,42" is 2336.42.
    const struct {
        const char *tipo;
        QProcessEnvironment entorno;
        QString importe;
    } certificados[] = {
        {"ganancias", entorno(), "2.336,42"},
        {"iibb", inalcanzable, "1.234,56"},
    };
    for (const auto &c : certificados) {
        SCOPED_TRACE(c.tipo);
        // Each kind has its own file name, so the second case cannot pass on the PDF left by the
        // first.
        const QString pdf =
            raiz.file(QStringLiteral("otra/") + QLatin1String(c.tipo) + QStringLiteral(".pdf"));
        const Salida certificado =
            correr(QStringLiteral("tramvale-certificado"),
                   {programa(), QLatin1String(c.tipo), QStringLiteral("1"), QStringLiteral("--pdf"), pdf},
                   c.entorno);
        EXPECT_EQ(certificado.codigo, 0) << certificado.errores.toStdString();
        // Text taken out of a PDF may carry blanks between characters, so they are removed before
        // looking for the amount, which has none.
        EXPECT_TRUE(testsupport::ImpresorasPdf::texto(pdf).remove(' ').contains(c.importe));
    }
}

}  // namespace
