#include "support/ScriptDePrueba.h"

#include "support/Golden.h"

#include <QProcess>

namespace testsupport {

QString correrScript(const QString &script, const QString &orden, const QString &carpeta, int esperaMs) {
    QProcess proceso;
    proceso.start(QStringLiteral("bash"),
                  {carpetaDePruebas() + QStringLiteral("/../scripts/") + script, orden, carpeta});
    if (!proceso.waitForFinished(esperaMs)) {
        proceso.kill();
        proceso.waitForFinished();
    }
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

}  // namespace testsupport
