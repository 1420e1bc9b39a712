#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// Runs scripts/<script> <orden> <carpeta> (the project's scripts that start and stop the tests'
// own servers) and gives what it wrote on its standard output, and in `errores` what it wrote on its
// error output; one that has not ended after `esperaMs` is killed. `entorno`: variables for the script
// alone, besides this process's own.
QString correrScript(const QString &script, const QString &orden, const QString &carpeta, int esperaMs,
                     QString *errores = nullptr, const QProcessEnvironment &entorno = {});

}  // namespace testsupport
