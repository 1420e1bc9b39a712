#include "app/ServidorSinPermiso.h"

#include "platform/db/DriverFactory.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/files/WriteAccess.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/MsgBoxTraducido.h"

#include <QFileInfo>

namespace mMainTramvale {

namespace {

// The databases the program writes in the server folder: the family's and the activity log.
QStringList archivosQueSeEscriben(const QString &carpeta, const QString &archivoBase) {
    QStringList archivos;
    for (const QString &nombre : {archivoBase, QStringLiteral("log.cri")}) {
        const QString ruta =
            QFileInfo(platform::Paths::join(carpeta, QStringLiteral("\\") + nombre)).absoluteFilePath();
        for (const QString &archivo : platform::db::jetFilesToWrite(ruta))
            if (!archivos.contains(archivo)) archivos << archivo;
    }
    // The folder first, whatever the engine still has to make there: the other files go into it.
    const QString real =
        QFileInfo(platform::Paths::join(carpeta, QStringLiteral("\\") + archivoBase)).absolutePath();
    archivos.removeAll(real);
    archivos.prepend(real);
    return archivos;
}

}  // namespace

QString TextoServidorSinPermiso(const QString &carpeta, const QString &archivoBase) {
    const QStringList archivos = archivosQueSeEscriben(carpeta, archivoBase);
    const std::vector<platform::WriteAccess::Refusal> negados = platform::WriteAccess::refusals(archivos);
    if (negados.empty()) return QString();
    const QString crLf = QStringLiteral("\r\n");
    QString texto = QStringLiteral("No se puede trabajar con la base de datos de la carpeta ") + carpeta +
                    QStringLiteral(":");
    if (negados.size() == 1) {
        texto += QLatin1Char(' ') + platform::WriteAccess::describe(negados.front()) + QLatin1Char('.');
    } else {
        for (const auto &negado : negados)
            texto += crLf + QStringLiteral("* ") + platform::WriteAccess::describe(negado) + QLatin1Char('.');
    }
    texto += crLf + crLf +
             QStringLiteral(
                 "Los usuarios de esta computadora que comparten la base de datos deben pertenecer a un "
                 "mismo grupo, y la carpeta y sus archivos deben dejar escribir a ese grupo. Consulte "
                 "al administrador de esta computadora.");
    const QStringList ordenes = platform::WriteAccess::groupWriteCommands(negados, archivos.front());
    if (!ordenes.isEmpty())
        texto += crLf + crLf + QStringLiteral("El administrador lo corrige con:") + crLf + ordenes.join(crLf);
    return texto;
}

QString TextoCarpetaMalCompartida(const QString &carpeta) {
    const QString real = QFileInfo(platform::Paths::join(carpeta, QString())).absoluteFilePath();
    const QStringList ordenes = platform::WriteAccess::sharingCommands(real);
    if (ordenes.isEmpty()) return QString();
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("La carpeta de la base de datos ") + carpeta +
           QStringLiteral(
               " deja escribir a su grupo pero no tiene el permiso setgid: los archivos que otros "
               "programas hagan en ella quedarán en el grupo propio del usuario que los haga. Este "
               "programa da a los suyos el grupo de la carpeta y sigue trabajando.") +
           crLf + crLf + QStringLiteral("El administrador lo corrige con:") + crLf + ordenes.join(crLf);
}

void RechazarServidorSinPermiso(const QString &carpeta, const QString &archivoBase) {
    const QString texto = TextoServidorSinPermiso(carpeta, archivoBase);
    if (!texto.isEmpty()) {
        MsgBoxTraducido(texto, platform::MsgStyle::Critical);
        platform::ProgramEnd::end(1);
    }
    platform::Paths::clearLeftovers(platform::Paths::join(carpeta, QString()));
    const QString aviso = TextoCarpetaMalCompartida(carpeta);
    if (!aviso.isEmpty()) MsgBoxTraducido(aviso, platform::MsgStyle::Exclamation);
}

}  // namespace mMainTramvale
