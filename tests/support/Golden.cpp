/*
 * Checks lines of output against a stored text file, or rewrites that file when
 * TRAMVALE_ACTUALIZAR_GOLDEN is set, in which case nothing is compared.
 */
#include "support/Golden.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

namespace testsupport {

QString carpetaDePruebas() {
    return QStringLiteral(TRAMVALE_TESTS_DIR);
}

void compararConGolden(const QString &carpeta, const QString &nombre, const QStringList &lineas) {
    const QString ruta =
        QDir(carpetaDePruebas())
            .filePath(carpeta + QStringLiteral("/golden/") + nombre + QStringLiteral(".txt"));
    if (qEnvironmentVariableIsSet("TRAMVALE_ACTUALIZAR_GOLDEN")) {
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << ruta.toStdString();
        f.write((lineas.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no golden file " << ruta.toStdString();
    QStringList esperadas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The writer ends the file with a newline, so splitting "a\nb\n" gives "a", "b" and an empty
    // piece that is no line.
    if (!esperadas.isEmpty() && esperadas.last().isEmpty()) esperadas.removeLast();
    // Only the part both have is walked: the first difference returns from here, so the count
    // below is checked just when that part matches.
    for (qsizetype i = 0; i < std::min(esperadas.size(), lineas.size()); ++i)
        ASSERT_EQ(lineas[i].toStdString(), esperadas[i].toStdString())
            << nombre.toStdString() << ".txt, line " << i + 1;
    EXPECT_EQ(lineas.size(), esperadas.size()) << nombre.toStdString() << ".txt: lines";
}

}  // namespace testsupport
