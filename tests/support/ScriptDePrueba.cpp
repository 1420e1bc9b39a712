#include "support/ScriptDePrueba.h"

#include "support/Golden.h"

#include <QProcess>

namespace testsupport {

QString correrScript(const QString &script, const QString &orden, const QString &carpeta, int esperaMs,
                     QString *errores) {
    QProcess proceso;
    proceso.start(QStringLiteral("bash"),
                  {carpetaDePruebas() + QStringLiteral("/../scripts/") + script, orden, carpeta});
    if (!proceso.waitForFinished(esperaMs)) {
        proceso.kill();
        proceso.waitForFinished();
    }
    if (errores) *errores = QString::fromUtf8(proceso.readAllStandardError());
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

}  // namespace testsupport
