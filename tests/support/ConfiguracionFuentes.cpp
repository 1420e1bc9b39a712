/*
 * Writes a fontconfig file that puts given rules ahead of the configuration in force, and builds
 * such rules as XML, escaping the names and the path placed in it.
 */
#include "support/ConfiguracionFuentes.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QString configuracionDeFuentes(const QString &carpeta, const QString &reglas) {
    QString base = qEnvironmentVariable("FONTCONFIG_FILE");
    if (base.isEmpty()) base = QStringLiteral("/etc/fonts/fonts.conf");
    const QString ruta = QDir(carpeta).filePath(QStringLiteral("fonts.conf"));
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return QString();
    // One arg call fills both places, so a "%2" within the rules stays as written. The rules go in
    // unescaped because they are already XML.
    f.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                       "<fontconfig>\n%1  <include ignore_missing=\"no\">%2</include>\n</fontconfig>\n")
            .arg(reglas, QFileInfo(base).absoluteFilePath().toHtmlEscaped())
            .toUtf8());
    return ruta;
}

QString reglasDeAlias(const QStringList &nombres, const QString &familia) {
    QString reglas;
    // Each name gets its own match block, so two names give two blocks and an empty list gives an
    // empty string.
    for (const QString &nombre : nombres)
        reglas +=
            QStringLiteral(
                "  <match target=\"pattern\">\n"
                "    <test qual=\"any\" name=\"family\"><string>%1</string></test>\n"
                "    <edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>%2</string></edit>\n"
                "  </match>\n")
                .arg(nombre.toHtmlEscaped(), familia.toHtmlEscaped());
    return reglas;
}

}  // namespace testsupport
