#include "app/InstalacionFaltante.h"

#include "platform/files/Paths.h"

#include <QFileInfo>

namespace mMainTramvale {

bool FaltaInstalacion() {
    if (!qEnvironmentVariableIsEmpty("TRAMVALE_HOME") || !platform::Paths::isInstalled()) return false;
    return !QFileInfo::exists(
        platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("Bases.ini")));
}

QString TextoFaltaInstalacion() {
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
