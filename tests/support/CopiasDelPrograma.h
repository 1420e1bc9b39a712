#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <memory>
#include <vector>

namespace testsupport {

// Runs `copias` copies of this test binary at once, each running the one disabled test named
// (a writer that is never run on its own), with the variables of `entorno` and its number, 1 to
// `copias`, in `variableCopia`. Waits for them all and expects each to end well.
inline void ejecutarCopias(const char *prueba, int copias, const char *variableCopia,
                           const QProcessEnvironment &entorno) {
    std::vector<std::unique_ptr<QProcess>> procesos;
    for (int copia = 1; copia <= copias; ++copia) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment suyo = QProcessEnvironment::systemEnvironment();
        suyo.insert(entorno);
        suyo.insert(QString::fromLatin1(variableCopia), QString::number(copia));
        p->setProcessEnvironment(suyo);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        p->start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=") + QLatin1String(prueba), "--gtest_also_run_disabled_tests"});
        procesos.push_back(std::move(p));
    }
    for (auto &p : procesos) {
        ASSERT_TRUE(p->waitForFinished(-1));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0);
    }
}

}  // namespace testsupport
