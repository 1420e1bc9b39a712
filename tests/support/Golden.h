#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// The folder of the tests' sources (tests/).
QString carpetaDePruebas();

// Compares lines with the golden file tests/<carpeta>/golden/<nombre>.txt, line by line; a
// difference is a failure that names the first differing line. With the environment variable
// TRAMVALE_ACTUALIZAR_GOLDEN set, the file is written from the lines instead (after a change that
// is meant to change the output; the diff is then reviewed).
void compararConGolden(const QString &carpeta, const QString &nombre, const QStringList &lineas);

}  // namespace testsupport
