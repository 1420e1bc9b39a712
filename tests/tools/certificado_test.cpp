// The certificate tool as an office runs it from a night job or over SSH: no display, a PDF file.
#include "support/ImpresorasPdf.h"
#include "support/TempDir.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

TEST(CertificadoPrograma, WritesEachCertificateToItsPdfWithoutADisplay) {
    const QString programa = QCoreApplication::applicationDirPath() + "/../certificado";
    if (!QFileInfo::exists(programa)) GTEST_SKIP() << "certificado not built";
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
    testsupport::TestInstallation instalacion(testsupport::TestInstallation::Demo);
    testsupport::TempDir salida;
    QProcessEnvironment sinPantalla = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        sinPantalla.remove(variable);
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
        QProcess p;
        p.setProcessEnvironment(sinPantalla);
        p.start(programa, {instalacion.programa(), QLatin1String(c.tipo), QStringLiteral("1"),
                           QStringLiteral("--pdf"), pdf});
        ASSERT_TRUE(p.waitForFinished(120000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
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

}  // namespace
