/*
 * Decides whether the program folder lacks its Bases.ini and builds the message for that case,
 * which callers show only after FaltaInstalacion returns true.
 */
#include "app/InstalacionFaltante.h"

#include "platform/files/Paths.h"

namespace mMainTramvale {

bool FaltaInstalacion() {
    // A variable set to an empty text counts as not set.
    const bool porVariable = !qEnvironmentVariableIsEmpty("TRAMVALE_HOME");
    if (!porVariable && !platform::Paths::isInstalled()) return false;
    const QString programa = platform::Paths::programFolder();
    if (platform::Paths::exists(platform::Paths::join(programa, QStringLiteral("Bases.ini")))) return false;
    // Bases.ini is missing at this point. SS.mdb excuses that only in a folder TRAMVALE_HOME
    // names; an installed program's own folder is reported even if it holds SS.mdb.
    return !porVariable ||
           !platform::Paths::exists(platform::Paths::join(programa, QStringLiteral("SS.mdb")));
}

QString TextoFaltaInstalacion() {
    // New line breaks should use this pair too: without a display, terminarSinPantalla turns each
    // CR LF into LF before writing the text to standard error.
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("No se encontró el archivo Bases.ini en la carpeta del programa ") +
           platform::Paths::programFolder() + QStringLiteral(".") + crLf + crLf +
           QStringLiteral(
               "Bases.ini indica dónde está la base de datos de la familia Vorn. Debe tener la "
               "sección [SERVIDOR] con la carpeta del servidor, la que guarda SS.mdb:") +
           crLf + crLf + QStringLiteral("[SERVIDOR]") + crLf + QStringLiteral("RUTA_DB=/srv/vorn/datos") +
           crLf + crLf +
           QStringLiteral(
               "Con una base MySQL o MariaDB agregue también DSN= con el nombre del origen de datos "
               "ODBC.") +
           crLf + crLf +
           QStringLiteral(
               "Para probar el programa con datos de demostración ejecute tramvale-demo (paquete "
               "tramvale-demo): crea una instalación de demostración en esa carpeta.");
}

}  // namespace mMainTramvale
