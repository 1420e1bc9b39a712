#include "support/CopiasSimultaneas.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <memory>

namespace testsupport {

namespace {
const char *const kVariableSalida = "TRAMVALE_COPIAS_SALIDA";
}

std::vector<int> correrCopiasAlMismoTiempo(const QString &prueba, int copias,
                                           const QMap<QString, QString> &entorno) {
    TempDir dir;
    const QString salida = dir.file(QStringLiteral("salida"));
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int i = 0; i < copias; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (auto it = entorno.begin(); it != entorno.end(); ++it) variables.insert(it.key(), it.value());
        variables.insert(kVariableSalida, salida);
        p->setProcessEnvironment(variables);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=") + prueba, QStringLiteral("--gtest_also_run_disabled_tests")});
        p->waitForStarted();
        procesos.push_back(std::move(p));
    }
    QFile(salida).open(QIODevice::WriteOnly);
    std::vector<int> codigos;
    for (auto &p : procesos) {
        const bool termino = p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit;
        if (!termino) p->kill();
        codigos.push_back(termino ? p->exitCode() : -1);
    }
    return codigos;
}

void esperarSalidaComun() {
    const QString salida = qEnvironmentVariable(kVariableSalida);
    for (int i = 0; i < 3000 && !salida.isEmpty() && !QFile::exists(salida); ++i) QThread::msleep(5);
}

}  // namespace testsupport
