#include "app/ServidorSinPermiso.h"

#include "platform/db/DriverFactory.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/files/WriteAccess.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/MsgBoxTraducido.h"

#include <QFileInfo>

namespace mMainTramvale {

QString TextoServidorSinPermiso(const QString &carpeta, const QString &archivoBase) {
    const QString base = platform::Paths::join(carpeta, QStringLiteral("\\") + archivoBase);
    // The folder too, whatever SQLite still has to make there: the log and other files go into it.
    QStringList archivos = platform::db::jetFilesToWrite(QFileInfo(base).absoluteFilePath());
    archivos.removeAll(QFileInfo(base).absolutePath());
    archivos.prepend(QFileInfo(base).absolutePath());
    const platform::WriteAccess::Refusal negado = platform::WriteAccess::firstRefusal(archivos);
    if (negado.path.isEmpty()) return QString();
    const QString crLf = QStringLiteral("\r\n");
    return QStringLiteral("No se puede trabajar con la base de datos de la carpeta ") + carpeta +
           QStringLiteral(": ") + platform::WriteAccess::describe(negado) + QStringLiteral(".") + crLf +
           crLf +
           QStringLiteral(
               "Los usuarios de esta computadora que comparten la base de datos deben pertenecer a un "
               "mismo grupo, y la carpeta y sus archivos deben dejar escribir a ese grupo. Consulte "
               "al administrador de esta computadora.");
}

void RechazarServidorSinPermiso(const QString &carpeta, const QString &archivoBase) {
    const QString texto = TextoServidorSinPermiso(carpeta, archivoBase);
    if (texto.isEmpty()) return;
    MsgBoxTraducido(texto, platform::MsgStyle::Critical);
    platform::ProgramEnd::end(1);
}

}  // namespace mMainTramvale
