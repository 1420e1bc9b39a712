#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// Writes a font configuration (for FONTCONFIG_FILE) into the folder: the rules given, then the
// configuration this process runs with (FONTCONFIG_FILE, else the system's). Returns its path.
// Fontconfig reads its configuration once per process: the configuration serves a child process.
QString configuracionDeFuentes(const QString &carpeta, const QString &reglas);

// Rules that make fontconfig answer each of the names with the family, as an administrator's
// aliases do.
QString reglasDeAlias(const QStringList &nombres, const QString &familia);

}  // namespace testsupport
