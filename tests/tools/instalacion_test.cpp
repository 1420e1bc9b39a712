// The build installed with `cmake --install` into a scratch prefix and used from there as a shop
// uses the package: from another folder, with no TRAMVALE_SCHEMA_DIR nor TRAMVALE_HOME, in a home
// of its own. The program, the demo maker and the certificate tool find their files relative to
// their executables; the program's window is driven by a preloaded hand (tests/instalacion).
#include "support/ImpresorasPdf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

namespace {

struct Salida {
    int codigo = -1;
    QString salida, errores;
};

class Instalacion : public ::testing::Test {
protected:
    void SetUp() override {
        const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
        if (cmake.isEmpty()) GTEST_SKIP() << "cmake no está instalado";
        if (!QFileInfo::exists(conductor())) GTEST_SKIP() << "tramvale_conductor not built";
        QProcess instalar;
        instalar.setProcessChannelMode(QProcess::MergedChannels);
        instalar.start(cmake, {QStringLiteral("--install"), carpetaDeCompilacion(),
                               QStringLiteral("--prefix"), prefijo()});
        ASSERT_TRUE(instalar.waitForFinished(120000));
        ASSERT_EQ(instalar.exitCode(), 0) << instalar.readAll().toStdString();
        for (const char *carpeta : {"casa", "otra", "run"}) ASSERT_TRUE(QDir().mkpath(raiz.file(carpeta)));
        QFile::setPermissions(raiz.file("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    static QString carpetaDeCompilacion() {
        return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/.."));
    }
    static QString conductor() {
        return QCoreApplication::applicationDirPath() + QStringLiteral("/libtramvale_conductor.so");
    }
    QString prefijo() const { return raiz.file(QStringLiteral("prefijo")); }
    QString programa() const { return raiz.file(QStringLiteral("casa/.local/share/tramvale")); }

    // A home of its own, no display, nothing that points at the build or the sources.
    QProcessEnvironment entorno() const {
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
        e.insert(QStringLiteral("ASAN_OPTIONS"),
                 e.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
        return e;
    }

    Salida correr(const QString &nombre, const QStringList &argumentos, const QProcessEnvironment &e) const {
        QProcess p;
        p.setProcessEnvironment(e);
        p.setWorkingDirectory(raiz.file(QStringLiteral("otra")));
        p.start(prefijo() + QStringLiteral("/bin/") + nombre, argumentos);
        Salida s;
        if (!p.waitForFinished(180000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << nombre.toStdString() << " did not end";
        }
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.salida = QString::fromUtf8(p.readAllStandardOutput());
        s.errores = QString::fromUtf8(p.readAllStandardError());
        return s;
    }
    // As the menu does: a first start that sets the regional formats ends with 3 and starts again.
    Salida correrPrograma() const {
        Salida s = correr(QStringLiteral("tramvale"), {}, conMano());
        if (s.codigo == 3) s = correr(QStringLiteral("tramvale"), {}, conMano());
        return s;
    }

    testsupport::TempDir raiz;
};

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
    EXPECT_FALSE(QFileInfo::exists(programa())) << "no half installation";
}

TEST_F(Instalacion, TheDemoMadeFromThePrefixInvoicesAndPrintsAndTheCertificateToolWritesItsPdf) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) no está instalado";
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

    const QString pdf = raiz.file(QStringLiteral("otra/ganancias.pdf"));
    const Salida certificado =
        correr(QStringLiteral("tramvale-certificado"),
               {programa(), QStringLiteral("ganancias"), QStringLiteral("1"), QStringLiteral("--pdf"), pdf},
               entorno());
    EXPECT_EQ(certificado.codigo, 0) << certificado.errores.toStdString();
    EXPECT_TRUE(testsupport::ImpresorasPdf::texto(pdf).remove(' ').contains(QStringLiteral("2.336,42")));
}

}  // namespace
