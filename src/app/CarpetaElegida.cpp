#include "app/CarpetaElegida.h"

#include "app/BaseInaccesible.h"
#include "app/CarpetaServidor.h"
#include "platform/db/Connection.h"
#include "platform/db/DriverFactory.h"
#include "platform/db/ErrorCodes.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

namespace mMainTramvale {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Why the database file at `ruta` does not open; empty when it does, or when another terminal only
// holds it busy: the start-up waits for that terminal and asks, as with the folder it had.
QString causaSinApertura(const QString &ruta, const QString &password) {
    try {
        platform::db::Connection prueba;
        prueba.open(platform::db::jetConnectionText(ruta, password));
        prueba.close();
    } catch (const platform::VbError &e) {
        if (platform::db::ErrorCode::isLockConflict(e.number(), e.description())) return QString();
        return QStringLiteral("El archivo ") + ruta + QStringLiteral(" no se pudo abrir: ") + e.description();
    }
    return QString();
}

}  // namespace

QString TextoCarpetaElegidaRechazada(const QString &elegida, const QString &configurada,
                                     const QString &archivoBase, const QString &password) {
    const QString sinCambio = QStringLiteral("No se cambió la carpeta del servidor: ") +
                              (configurada.isEmpty() ? QStringLiteral("Bases.ini sigue sin indicar ninguna.")
                                                     : QStringLiteral("Bases.ini sigue indicando ") +
                                                           CarpetaMostrada(configurada) + QLatin1Char('.'));
    if (const QString causa = CausaCarpetaSinBase(elegida, QStringLiteral("RUTA_DB"), archivoBase);
        !causa.isEmpty())
        return causa + kCrLf + kCrLf + sinCambio + kCrLf +
               QStringLiteral("Elija la carpeta que tiene el archivo ") + archivoBase + QLatin1Char('.');
    // The database is opened only where nothing stops it.
    QString causa = TextoBaseInaccesible(elegida, archivoBase);
    if (causa.isEmpty())
        causa =
            causaSinApertura(platform::Paths::join(elegida, QStringLiteral("\\") + archivoBase), password);
    return causa.isEmpty() ? QString() : causa + kCrLf + kCrLf + sinCambio;
}

}  // namespace mMainTramvale
