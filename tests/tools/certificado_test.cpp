// The certificate tool as an office runs it from a night job or over SSH: no display, a PDF file.
#include "platform/runtime/AyudaYVersion.h"
#include "support/ImpresorasPdf.h"
#include "support/TempDir.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>

namespace {

QString programa() {
    return QCoreApplication::applicationDirPath() + "/../certificado";
}

struct Salida {
    bool termino = false;  // it ended by itself, within the generous wait
    int codigo = -1;
    QString salida, errores;
};

using Variables = QList<QPair<QString, QString>>;

// The tool run with these arguments where no display is, as a job of the night: no runtime folder
// of the user's either; `variables` (a window system asked for, a display that does not answer)
// set on top.
Salida correrSinPantalla(const QStringList &argumentos, const Variables &variables = {}) {
    QProcessEnvironment sinPantalla = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        sinPantalla.remove(variable);
    for (const auto &[nombre, valor] : variables) sinPantalla.insert(nombre, valor);
    QProcess p;
    p.setProcessEnvironment(sinPantalla);
    p.start(programa(), argumentos);
    Salida s;
    s.termino = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
    if (!s.termino) p.kill();
    p.waitForFinished();
    s.codigo = p.exitCode();
    s.salida = QString::fromUtf8(p.readAllStandardOutput());
    s.errores = QString::fromUtf8(p.readAllStandardError());
    return s;
}

TEST(CertificadoPrograma, WritesEachCertificateToItsPdfWithoutADisplay) {
    if (!QFileInfo::exists(programa())) GTEST_SKIP() << "certificado not built";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    testsupport::TestInstallation instalacion(testsupport::TestInstallation::Demo);
    testsupport::TempDir salida;
    const struct {
        const char *tipo;
        QStringList textos;
    } casos[] = {
        {"iibb", {"Ingresos Brutos", "Certificado Nº : 1", "1.234,56", "Pago Nro. 00000321"}},
        // The demo's withholding as its regime gives it for the month's two payments.
        {"ganancias", {"Ganancias", "Certificado Nº : 00000001", "2.336,42", "Recibo Nro. 00000322"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString pdf = salida.file(QLatin1String(c.tipo) + QStringLiteral(".pdf"));
        const Salida s = correrSinPantalla({instalacion.programa(), QLatin1String(c.tipo),
                                            QStringLiteral("1"), QStringLiteral("--pdf"), pdf});
        ASSERT_TRUE(s.termino);
        EXPECT_EQ(s.codigo, 0) << s.errores.toStdString();
        EXPECT_EQ(s.errores, QString()) << "nothing on standard error, in English or otherwise";
        ASSERT_TRUE(QFileInfo::exists(pdf));
        // The report font joins "fi" into one glyph, which the text reader gives back as such. Where
        // the reader puts a blank depends on its guess from the gaps: the texts are compared without.
        const QString texto =
            testsupport::ImpresorasPdf::texto(pdf).simplified().replace(QChar(0xFB01), QStringLiteral("fi"));
        const QString sinBlancos = QString(texto).remove(QLatin1Char(' '));
        for (const QString &esperado : c.textos)
            EXPECT_TRUE(sinBlancos.contains(QString(esperado).remove(QLatin1Char(' '))))
                << esperado.toStdString() << "\n"
                << texto.toStdString();
        EXPECT_EQ(texto.count(QStringLiteral("Certificado Nº")), 1);
        EXPECT_FALSE(texto.contains(QStringLiteral(": :"))) << texto.toStdString();
        EXPECT_EQ(testsupport::ImpresorasPdf::fuentes(pdf),
                  (QStringList{"LiberationSans", "LiberationSans-Bold", "LiberationSans-Italic"}))
            << "the report's Arial";
    }
}

// A number that has no withholding, asked for a file nobody watches: the tool says so on standard
// error and ends with a failure instead of waiting for a click on a box nobody sees.
TEST(CertificadoPrograma, ANumberWithoutAWithholdingEndsWithItsMessageOnStandardError) {
    if (!QFileInfo::exists(programa())) GTEST_SKIP() << "certificado not built";
    testsupport::TestInstallation instalacion(testsupport::TestInstallation::Demo);
    testsupport::TempDir salida;
    const struct {
        const char *tipo, *mensaje;
    } casos[] = {
        {"iibb", "tramvale-certificado: No se encontro la Retención Nro: 99\n"},
        {"ganancias", "tramvale-certificado: No se encontro la Retencion generada\n"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString pdf = salida.file(QLatin1String(c.tipo) + QStringLiteral(".pdf"));
        const Salida s = correrSinPantalla({instalacion.programa(), QLatin1String(c.tipo),
                                            QStringLiteral("99"), QStringLiteral("--pdf"), pdf});
        ASSERT_TRUE(s.termino) << "it ends by itself";
        EXPECT_NE(s.codigo, 0);
        EXPECT_TRUE(s.errores.contains(QString::fromUtf8(c.mensaje))) << s.errores.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// A PDF that cannot be written, where nobody watches: the tool names the file on standard error and
// ends with a failure; the earlier file of that name stays as it was.
TEST(CertificadoPrograma, APdfThatCannotBeWrittenEndsWithItsMessageOnStandardError) {
    if (!QFileInfo::exists(programa())) GTEST_SKIP() << "certificado not built";
    testsupport::TestInstallation instalacion(testsupport::TestInstallation::Demo);
    testsupport::TempDir salida;
    // The folder is where the file should be: the file cannot replace it.
    const QString enCarpeta = salida.file(QStringLiteral("es-carpeta.pdf"));
    ASSERT_TRUE(QDir().mkpath(enCarpeta + QStringLiteral("/dentro")));
    for (const char *tipo : {"iibb", "ganancias"}) {
        SCOPED_TRACE(tipo);
        const Salida s = correrSinPantalla({instalacion.programa(), QLatin1String(tipo), QStringLiteral("1"),
                                            QStringLiteral("--pdf"), enCarpeta});
        ASSERT_TRUE(s.termino) << "it ends by itself";
        EXPECT_NE(s.codigo, 0);
        const QStringList lineas = s.errores.split(QLatin1Char('\n'));
        EXPECT_TRUE(std::any_of(lineas.begin(), lineas.end(), [&](const QString &l) {
            return l.startsWith(QStringLiteral("tramvale-certificado: ")) && l.contains(enCarpeta);
        })) << s.errores.toStdString();
        EXPECT_TRUE(QFileInfo(enCarpeta + QStringLiteral("/dentro")).isDir()) << "nothing written over it";
    }
}

// Without a display the usage still shows; a viewer that needs one says how to do without it. A
// wrong command line ends with 2; a failure to start, with 1, as the program does.
TEST(CertificadoPrograma, WithoutADisplayItsUsageShows) {
    if (!QFileInfo::exists(programa())) GTEST_SKIP() << "certificado not built";
    testsupport::TempDir carpeta, sinBases;
    // Found as the program finds it, without regard to case.
    QFile bases(carpeta.file(QStringLiteral("bases.INI")));
    ASSERT_TRUE(bases.open(QIODevice::WriteOnly));
    bases.close();
    const QString uso =
        QStringLiteral("Uso: tramvale-certificado <carpeta del programa> iibb|ganancias <número>");
    const struct {
        QStringList argumentos;
        int codigo;
        bool enLaSalida;  // on standard output, else on standard error
        QString texto;
    } casos[] = {
        {{}, 2, false, uso},
        {{carpeta.path()}, 2, false, uso},
        {{carpeta.path(), "iibb"}, 2, false, uso},
        {{carpeta.path(), "iibb", "uno", "--pdf", "x.pdf"}, 2, false, uso},
        {{carpeta.path(), "iibb", "1", "--pdf"}, 2, false, uso},
        {{"--help"}, 0, true, uso},
        {{"--version"}, 0, true, "tramvale-certificado " + platform::versionDelPrograma() + "\n"},
        {{carpeta.path(), "iibb", "1"},
         1,
         false,
         "tramvale-certificado: no hay pantalla para la ventana de informes: use --pdf <archivo>"},
        {{sinBases.path(), "iibb", "1", "--pdf", sinBases.file("x.pdf")},
         1,
         false,
         "tramvale-certificado: no se encontró Bases.ini en " + sinBases.path()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumentos.join(' ').toStdString());
        const Salida s = correrSinPantalla(c.argumentos);
        ASSERT_TRUE(s.termino);
        EXPECT_EQ(s.codigo, c.codigo) << s.errores.toStdString();
        EXPECT_TRUE((c.enLaSalida ? s.salida : s.errores).startsWith(c.texto))
            << s.salida.toStdString() << s.errores.toStdString();
    }
}

// The report window needs the display it is given: a window system asked for by name without its
// display, or a display that does not answer, ends with the tool's own words and code 1, where Qt
// would abort in its own. A PDF needs none: it is written whatever the environment names.
TEST(CertificadoPrograma, TheViewerNeedsAWorkingDisplayAndAPdfNone) {
    if (!QFileInfo::exists(programa())) GTEST_SKIP() << "certificado not built";
    testsupport::TestInstallation instalacion(testsupport::TestInstallation::Demo);
    testsupport::TempDir salida;
    const QString enPlataforma = QStringLiteral(
        "tramvale-certificado: no hay pantalla para la plataforma de ventanas pedida "
        "(QT_QPA_PLATFORM=%1): quite QT_QPA_PLATFORM o indique la pantalla\n");
    const struct {
        Variables variables;
        bool pdf;
        int codigo;
        QString errores;  // what standard error ends with
    } casos[] = {
        {{{"QT_QPA_PLATFORM", "xcb"}}, false, 1, enPlataforma.arg("xcb")},
        {{{"QT_QPA_PLATFORM", "wayland"}}, false, 1, enPlataforma.arg("wayland")},
        {{{"DISPLAY", ":97"}}, false, 1, "tramvale-certificado: no se pudo abrir la pantalla"},
        {{{"QT_QPA_PLATFORM", "xcb"}}, true, 0, QString()},
        {{{"QT_QPA_PLATFORM", "wayland"}}, true, 0, QString()},
        {{{"DISPLAY", ":97"}}, true, 0, QString()},
        {{{"WAYLAND_DISPLAY", "wayland-97"}}, true, 0, QString()},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.variables.front().first.toStdString() + "=" +
                     c.variables.front().second.toStdString() + (c.pdf ? " --pdf" : ""));
        const QString pdf = salida.file(QStringLiteral("iibb-%1.pdf").arg(++n));
        QStringList argumentos{instalacion.programa(), QStringLiteral("iibb"), QStringLiteral("1")};
        if (c.pdf) argumentos << QStringLiteral("--pdf") << pdf;
        const Salida s = correrSinPantalla(argumentos, c.variables);
        ASSERT_TRUE(s.termino) << "it ends by itself, without aborting";
        EXPECT_EQ(s.codigo, c.codigo) << s.errores.toStdString();
        EXPECT_TRUE(c.errores.isEmpty() ? s.errores.isEmpty() : s.errores.contains(c.errores))
            << s.errores.toStdString();
        EXPECT_EQ(QFileInfo(pdf).size() > 0, c.pdf);
    }
}

}  // namespace
