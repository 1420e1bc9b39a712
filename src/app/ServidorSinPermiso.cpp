#include "app/ServidorSinPermiso.h"

#include "app/CarpetaServidor.h"
#include "data/clsLog.h"
#include "platform/db/DriverFactory.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Accounts.h"
#include "platform/files/Paths.h"
#include "platform/files/SharingAdvice.h"
#include "platform/files/WriteAccess.h"
#include "platform/runtime/ProgramEnd.h"
#include "session/EstadoSesion.h"
#include "session/MsgBoxTraducido.h"
#include "session/mMainTramvaleIni.h"

#include <QDir>
#include <QFileInfo>

namespace mMainTramvale {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The key of VornLocal.ini that holds what this clerk was told of the server folder's sharing.
const QString kClaveAvisoCompartida = QStringLiteral("AvisoCarpetaCompartida");

QString carpetaReal(const QString &carpeta) {
    return QDir::cleanPath(QFileInfo(platform::Paths::join(carpeta, QString())).absoluteFilePath());
}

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

// What a folder everyone writes lacks, after what it is: the files other programs make there.
QString quienesEscriben(const platform::SharingAdvice::Sharing &compartir) {
    if (compartir.lack == platform::SharingAdvice::Lack::Membership)
        return QStringLiteral("deja escribir a todos, pero este usuario, ") +
               platform::Accounts::thisAccount() + QStringLiteral(", no está en su grupo, ") +
               compartir.group;
    return QStringLiteral("deja escribir a todos, pero su grupo, ") + compartir.group +
           QStringLiteral(", no es uno que compartan los usuarios que trabajan en ella");
}

// What a notice of the folder's sharing tells, as VornLocal.ini remembers it: the folder, what it
// lacks and its group. Another lack, or the same one in another group, is told anew.
QString loDicho(const QString &real, const platform::SharingAdvice::Sharing &compartir) {
    return real + QLatin1Char('|') + QString::number(int(compartir.lack)) + QLatin1Char('|') +
           compartir.group;
}

// For a folder this user may write that is still not shared well (it lets its group write without
// setgid; everyone writes it but its group is not one the clerks share), what it lacks and the
// lines that mend it; the program works meanwhile. Empty for any other folder.
QString textoMalCompartida(const QString &carpeta, const platform::SharingAdvice::Sharing &compartir) {
    const QString inicio =
        QStringLiteral("La carpeta de la base de datos ") + CarpetaMostrada(carpeta) + QLatin1Char(' ');
    switch (compartir.lack) {
        case platform::SharingAdvice::Lack::Nothing:
            return QString();
        case platform::SharingAdvice::Lack::Setgid:
            return ConOrdenesDelAdministrador(
                inicio + QStringLiteral("deja escribir a su grupo, ") + compartir.group +
                    QStringLiteral(
                        ", pero no tiene el permiso setgid: los archivos que otros programas hagan en ella "
                        "quedarán en el grupo propio del usuario que los haga. Este programa da a los suyos "
                        "el grupo de la carpeta y sigue trabajando."),
                compartir.commands);
        case platform::SharingAdvice::Lack::Membership:
        case platform::SharingAdvice::Lack::SharedGroup:
            return ConOrdenesDelAdministrador(
                inicio + quienesEscriben(compartir) +
                    QStringLiteral(
                        ": los archivos que otros programas hagan en ella sólo podrá escribirlos el usuario "
                        "que los haga. Este programa deja que todos escriban los suyos y sigue trabajando."),
                compartir.commands);
    }
    return QString();
}

}  // namespace

QString TextoServidorSinPermiso(const QString &carpeta, const QString &archivoBase) {
    const QStringList archivos = archivosQueSeEscriben(carpeta, archivoBase);
    const std::vector<platform::WriteAccess::Refusal> negados = platform::WriteAccess::refusals(archivos);
    if (negados.empty()) return QString();
    QString texto = QStringLiteral("No se puede trabajar con la base de datos de la carpeta ") +
                    CarpetaMostrada(carpeta) + QStringLiteral(":");
    if (negados.size() == 1) {
        texto += QLatin1Char(' ') + platform::WriteAccess::describe(negados.front()) + QLatin1Char('.');
    } else {
        for (const auto &negado : negados)
            texto +=
                kCrLf + QStringLiteral("* ") + platform::WriteAccess::describe(negado) + QLatin1Char('.');
    }
    const QString grupo = GrupoDeLaCarpeta(carpeta, archivos.front());
    texto += kCrLf + kCrLf + (grupo.isEmpty() ? QString() : grupo + QLatin1Char(' ')) +
             QStringLiteral(
                 "Los usuarios de esta computadora que comparten la base de datos deben pertenecer a un "
                 "mismo grupo, y la carpeta y sus archivos deben dejar escribir a ese grupo. Consulte "
                 "al administrador de esta computadora.");
    return ConOrdenesDelAdministrador(texto, platform::SharingAdvice::commands(negados, archivos.front()));
}

void RechazarServidorSinPermiso(const QString &carpeta, const QString &archivoBase) {
    const QString texto = TextoServidorSinPermiso(carpeta, archivoBase);
    if (!texto.isEmpty()) {
        MsgBoxTraducido(texto, platform::MsgStyle::Critical);
        platform::ProgramEnd::end(1);
    }
    platform::Paths::clearLeftovers(platform::Paths::join(carpeta, QString()));
    const QString real = carpetaReal(carpeta);
    const platform::SharingAdvice::Sharing compartir = platform::SharingAdvice::sharing(real);
    const QString aviso = textoMalCompartida(carpeta, compartir);
    if (aviso.isEmpty()) return;
    // Told once: the program works there all the same, and a box at every start of every clerk
    // would only teach them to close it unread.
    const QString dicho = loDicho(real, compartir);
    if (LeerIniLocal(kClaveAvisoCompartida, QString()) == dicho) {
        if (clsLog *log = Sesion().LogActividad) log->AddLog(AccionLog::Normal, aviso.simplified());
        return;
    }
    MsgBoxTraducido(aviso, platform::MsgStyle::Exclamation);
    EscribirIniLocal(kClaveAvisoCompartida, dicho);
}

}  // namespace mMainTramvale
