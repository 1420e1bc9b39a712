/*
 * Starts several processes of the running test binary, each limited by a gtest filter to one test,
 * and gathers their exit codes. Environment variables hand each child its number and the path of a
 * file that does not exist yet; the child reads them back through the last two functions. Creating
 * that file is the start signal, so the parent does it only after the loop that starts the
 * children.
 */
#include "support/CopiasSimultaneas.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <memory>

namespace testsupport {

namespace {
const char *const kVariableSalida = "TRAMVALE_COPIAS_SALIDA";
const char *const kVariableNumero = "TRAMVALE_COPIAS_NUMERO";
}  // namespace

std::vector<int> correrCopiasAlMismoTiempo(const QString &prueba, int copias,
                                           const QMap<QString, QString> &entorno) {
    TempDir dir;
    const QString salida = dir.file(QStringLiteral("salida"));
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < copias; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (auto it = entorno.begin(); it != entorno.end(); ++it) variables.insert(it.key(), it.value());
        // Inserted after the caller's variables, so these two win if `entorno` holds the same
        // names.
        variables.insert(kVariableSalida, salida);
        // Copies count from 1, because numeroDeCopia() gives 0 where the variable is not set.
        variables.insert(kVariableNumero, QString::number(i + 1));
        p->setProcessEnvironment(variables);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=") + prueba, QStringLiteral("--gtest_also_run_disabled_tests")});
        p->waitForStarted();
        procesos.push_back(std::move(p));
    }
    QFile(salida).open(QIODevice::WriteOnly);
    // One bound for all copies, well inside ctest's timeout: on a loaded two-core machine eight
    // sanitizer copies of a writer take minutes, and a copy cut short is a failure.
    const QDeadlineTimer plazo(std::chrono::minutes(7));
    std::vector<int> codigos;
    for (auto &p : procesos) {
        // Once the shared deadline has passed, each copy left still gets 1 ms, enough to collect
        // one that already ended.
        const bool termino = p->waitForFinished(int(std::max<qint64>(plazo.remainingTime(), 1))) &&
                             p->exitStatus() == QProcess::NormalExit;
        if (!termino) p->kill();
        codigos.push_back(termino ? p->exitCode() : -1);
    }
    return codigos;
}

void esperarSalidaComun() {
    const QString salida = qEnvironmentVariable(kVariableSalida);
    // 3000 waits of 5 ms make the 15 seconds; without the variable it returns at once.
    for (int i = 0; i < 3000 && !salida.isEmpty() && !QFile::exists(salida); ++i) QThread::msleep(5);
}

int numeroDeCopia() {
    return qEnvironmentVariableIntValue(kVariableNumero);
}

}  // namespace testsupport
