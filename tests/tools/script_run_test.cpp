// scripts/run before it builds: the display it needs, and one build at a time. The script runs
// from a copy in a scratch folder holding only scripts/run, so nothing of the sources is built,
// and a step it should not reach fails at once instead of installing or building.
#include "support/Golden.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

class ScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(raiz.file("scripts")));
        ASSERT_TRUE(QFile::copy(testsupport::carpetaDePruebas() + "/../scripts/run", guion()));
        QFile(guion()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString guion() const { return raiz.file("scripts/run"); }
    void arrancar(QProcess &proceso, const QProcessEnvironment &entorno) {
        proceso.setProcessEnvironment(entorno);
        proceso.setProcessChannelMode(QProcess::MergedChannels);
        proceso.start(QStringLiteral("bash"), {guion()});
        ASSERT_TRUE(proceso.waitForStarted());
    }
    static QProcessEnvironment sinPantalla() {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove(QStringLiteral("DISPLAY"));
        e.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return e;
    }
    testsupport::TempDir raiz;
};

TEST_F(ScriptRun, WithoutADisplayItStopsBeforeInstallingOrBuildingAndSaysHowToRunOnAVirtualOne) {
    QProcess proceso;
    arrancar(proceso, sinPantalla());
    ASSERT_TRUE(proceso.waitForFinished(30000));
    const QString salida = QString::fromUtf8(proceso.readAll());
    EXPECT_EQ(proceso.exitCode(), 1) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("No display found"))) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("xvfb-run -a ") + guion())) << salida.toStdString();
    for (const char *paso : {"1/4", "2/4"}) EXPECT_FALSE(salida.contains(QLatin1String(paso))) << paso;
    EXPECT_FALSE(QFileInfo::exists(raiz.file("build-release")));
}

// While another scripts/run holds the build, a second one says so and waits: it neither installs
// nor builds until the first lets go.
TEST_F(ScriptRun, ASecondRunWaitsForTheFirstBuildAndSaysWhy) {
    ASSERT_TRUE(QDir().mkpath(raiz.file("build-release")));
    const QByteArray cerrojo = QFile::encodeName(raiz.file("build-release/.scripts-run.lock"));
    const int fd = ::open(cerrojo.constData(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    QProcessEnvironment entorno = sinPantalla();
    entorno.insert(QStringLiteral("DISPLAY"), QStringLiteral(":987"));
    QProcess proceso;
    arrancar(proceso, entorno);
    QString salida;
    QElapsedTimer reloj;
    reloj.start();
    while (!salida.contains(QStringLiteral("waiting")) && reloj.elapsed() < 20000 &&
           proceso.state() == QProcess::Running) {
        proceso.waitForReadyRead(200);
        salida += QString::fromUtf8(proceso.readAll());
    }
    EXPECT_TRUE(salida.contains(QStringLiteral("another scripts/run is installing or building right now")))
        << salida.toStdString();
    // Still waiting a moment later, with nothing installed.
    EXPECT_FALSE(proceso.waitForFinished(1500));
    salida += QString::fromUtf8(proceso.readAll());
    EXPECT_FALSE(salida.contains(QStringLiteral("1/4"))) << salida.toStdString();

    // Let go: the waiting one goes on to its first step (which fails here, having no scripts/setup).
    ::flock(fd, LOCK_UN);
    ::close(fd);
    ASSERT_TRUE(proceso.waitForFinished(30000));
    salida += QString::fromUtf8(proceso.readAll());
    EXPECT_TRUE(salida.contains(QStringLiteral("1/4"))) << salida.toStdString();
    EXPECT_NE(proceso.exitCode(), 0);
}

}  // namespace
