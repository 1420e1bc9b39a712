#include "app/BaseInaccesible.h"

#include "app/CarpetaServidor.h"
#include "app/ServidorSinPermiso.h"
#include "platform/db/DriverFactory.h"
#include "platform/files/Paths.h"

namespace mMainTramvale {

QString TextoBaseInaccesible(const QString &carpeta, const QString &archivoBase) {
    // The checks of every start, in their order: a network folder is refused before its files are
    // looked at, and the files are read only where this user may write what the open makes.
    QString causa = CausaCarpetaSinBase(carpeta, QStringLiteral("RUTA_DB"), archivoBase);
    if (causa.isEmpty()) causa = TextoCarpetaDeRed(carpeta);
    if (causa.isEmpty()) causa = TextoServidorSinPermiso(carpeta, archivoBase);
    if (causa.isEmpty())
        causa =
            platform::db::jetFileFault(platform::Paths::join(carpeta, QStringLiteral("\\") + archivoBase));
    return causa;
}

}  // namespace mMainTramvale
