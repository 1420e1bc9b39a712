/*
 * Runs a bash script to its end or its time limit and returns what it wrote.
 */
#include "support/ScriptDePrueba.h"

#include "support/Golden.h"

#include <QProcess>

namespace testsupport {

QString correrScript(const QString &script, const QString &orden, const QString &carpeta, int esperaMs,
                     QString *errores, const QProcessEnvironment &entorno) {
    QProcess proceso;
    if (!entorno.isEmpty()) {
        // A process environment set by hand replaces the inherited one, so the additions go over a
        // full copy and win where names match.
        QProcessEnvironment todo = QProcessEnvironment::systemEnvironment();
        todo.insert(entorno);
        proceso.setProcessEnvironment(todo);
    }
    proceso.start(QStringLiteral("bash"),
                  {carpetaDePruebas() + QStringLiteral("/../scripts/") + script, orden, carpeta});
    if (!proceso.waitForFinished(esperaMs)) {
        proceso.kill();
        // Collects the killed process; what it wrote before is still returned.
        proceso.waitForFinished();
    }
    if (errores) *errores = QString::fromUtf8(proceso.readAllStandardError());
    return QString::fromUtf8(proceso.readAllStandardOutput());
}

}  // namespace testsupport
