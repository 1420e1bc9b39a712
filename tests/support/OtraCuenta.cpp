/*
 * Runs a test of this same program, or another program, under a different user account. Both ways
 * share one launcher, which prepares the environment and a runtime folder, then goes through
 * setpriv and a shell to the program. A caller either gets the running process to wait for with
 * esperarFin, or uses the functions that start it, close its input and wait.
 */
#include "support/OtraCuenta.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

namespace testsupport {

namespace {
QString setpriv() {
    return QStandardPaths::findExecutable(QStringLiteral("setpriv"));
}
}  // namespace

bool puedeActuarComoOtraCuenta() {
    // Only root may switch to any user and group, and setpriv does the switching.
    return ::geteuid() == 0 && !setpriv().isEmpty();
}

namespace {

// `programa` with `argumentos` started as `cuenta`, as its shell would start it.
std::unique_ptr<QProcess> empezar(const QString &programa, const QStringList &argumentosDelPrograma,
                                  const Cuenta &cuenta, const QMap<QString, QString> &entorno,
                                  QProcess::ProcessChannelMode canales) {
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    // These would point the child at folders of the account running the tests.
    for (const char *v : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
        variables.remove(QLatin1String(v));
    variables.insert(QStringLiteral("HOME"), cuenta.casa);
    // Qt's runtime folder, the account's own and no other test's.
    const QString runtime = cuenta.casa + QStringLiteral("/run");
    QDir().mkpath(runtime);
    // The folder was just made by root: without the change of owner the account could not write in
    // it, and Qt expects a runtime folder to be its user's own with mode 0700.
    if (::chown(QFile::encodeName(runtime).constData(), cuenta.uid, cuenta.gid) != 0 ||
        ::chmod(QFile::encodeName(runtime).constData(), 0700) != 0)
        return nullptr;
    variables.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Applied last, so the caller's values win even over HOME and XDG_RUNTIME_DIR.
    for (auto it = entorno.begin(); it != entorno.end(); ++it) variables.insert(it.key(), it.value());
    QStringList grupos;
    for (uint g : cuenta.grupos) grupos << QString::number(g);
    // The command is setpriv, then sh, then the program, each replacing the one before, so killing
    // the process or reading its exit code concerns the program itself. The umask is written in
    // octal, 18 becoming "022", and the "sh" after the script fills $0, leaving "$@" to begin with
    // the program.
    QStringList argumentos{QStringLiteral("--reuid=%1").arg(cuenta.uid),
                           QStringLiteral("--regid=%1").arg(cuenta.gid)};
    // setpriv refuses to change the group without being told what to do with the supplementary
    // ones, and root's must not be passed on.
    argumentos << (grupos.isEmpty() ? QStringLiteral("--clear-groups")
                                    : QStringLiteral("--groups=") + grupos.join(','));
    // The umask is the account's own, set by its shell before the program starts.
    argumentos << QStringLiteral("--") << QStringLiteral("/bin/sh") << QStringLiteral("-c")
               << QStringLiteral("umask %1 && exec \"$@\"").arg(cuenta.umask, 3, 8, QLatin1Char('0'))
               << QStringLiteral("sh") << programa << argumentosDelPrograma;
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(variables);
    p->setWorkingDirectory(cuenta.casa);
    p->setProcessChannelMode(canales);
    p->start(setpriv(), argumentos);
    if (!p->waitForStarted()) return nullptr;
    return p;
}

}  // namespace

// The filter picks the test to run in the copy, and disabled tests are allowed so that it can be
// one that ordinary runs pass over.
std::unique_ptr<QProcess> empezarComoCuenta(const QString &prueba, const Cuenta &cuenta,
                                            const QMap<QString, QString> &entorno) {
    return empezar(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=") + prueba, QStringLiteral("--gtest_also_run_disabled_tests")},
        cuenta, entorno, QProcess::ForwardedChannels);
}

// Gives the exit code, or -1 after a crash or when two minutes run out; the second wait collects
// the killed process.
int esperarFin(QProcess &copia) {
    if (!copia.waitForFinished(120000)) {
        copia.kill();
        copia.waitForFinished();
        return -1;
    }
    return copia.exitStatus() == QProcess::NormalExit ? copia.exitCode() : -1;
}

int correrComoCuenta(const QString &prueba, const Cuenta &cuenta, const QMap<QString, QString> &entorno) {
    const std::unique_ptr<QProcess> p = empezarComoCuenta(prueba, cuenta, entorno);
    if (!p) return -1;
    // With its input closed, a child that reads it meets the end instead of waiting.
    p->closeWriteChannel();
    return esperarFin(*p);
}

SalidaDeCuenta correrProgramaComoCuenta(const QString &programa, const QStringList &argumentos,
                                        const Cuenta &cuenta, const QMap<QString, QString> &entorno) {
    const std::unique_ptr<QProcess> p =
        empezar(programa, argumentos, cuenta, entorno, QProcess::SeparateChannels);
    if (!p) return {};
    p->closeWriteChannel();
    SalidaDeCuenta salida;
    salida.codigo = esperarFin(*p);
    // QProcess gathers the error output while it waits, so it can still be read once the program
    // has ended.
    salida.errores = QString::fromUtf8(p->readAllStandardError());
    return salida;
}

}  // namespace testsupport
