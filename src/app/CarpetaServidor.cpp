#include "app/CarpetaServidor.h"

#include "common/basVornCommonSistema.h"
#include "platform/files/FileSystemKind.h"
#include "platform/files/FolderReach.h"
#include "platform/files/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace mMainTramvale {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kClaveAuxiliar = QStringLiteral("RUTA_AUXILIAR");

QString nombreCarpeta(const QString &carpeta, const QString &clave) {
    return (clave == kClaveAuxiliar ? QStringLiteral("la carpeta auxiliar ")
                                    : QStringLiteral("la carpeta ")) +
           carpeta;
}

QString mayuscula(QString texto) {
    if (!texto.isEmpty()) texto[0] = texto[0].toUpper();
    return texto;
}

// Why the folder itself cannot be used; empty when this user reaches it.
QString causaCarpeta(const QString &carpeta, const QString &clave) {
    if (carpeta.trimmed().isEmpty())
        return QStringLiteral("Bases.ini no indica ninguna carpeta en ") + clave + QLatin1Char('.');
    const QString nombre = nombreCarpeta(carpeta, clave);
    const platform::FolderReach::Answer alcance =
        platform::FolderReach::of(platform::Paths::resolve(carpeta));
    switch (alcance.reach) {
        case platform::FolderReach::Reach::Folder:
            return QString();
        case platform::FolderReach::Reach::Missing:
            return mayuscula(nombre) +
                   QStringLiteral(
                       " no existe: controle que el disco o la red que la tienen estén disponibles.");
        case platform::FolderReach::Reach::NotAFolder:
            return mayuscula(nombre) + QStringLiteral(" es un archivo, no una carpeta.");
        case platform::FolderReach::Reach::NoPermission:
            if (alcance.blocking == platform::Paths::resolve(carpeta))
                return QStringLiteral("Este usuario no tiene permiso para entrar en ") + nombre +
                       QLatin1Char('.');
            return QStringLiteral("Este usuario no tiene permiso para entrar en la carpeta ") +
                   alcance.blocking + QStringLiteral(", que contiene a ") + nombre + QLatin1Char('.');
        case platform::FolderReach::Reach::Unreachable:
            return mayuscula(nombre) +
                   QStringLiteral(" no es accesible: el disco o la red no responden (error ") +
                   QString::number(alcance.error) + QStringLiteral(").");
    }
    return QString();
}

}  // namespace

QString CausaCarpetaSinBase(const QString &carpeta, const QString &clave, const QString &archivoBase) {
    if (const QString causa = causaCarpeta(carpeta, clave); !causa.isEmpty()) return causa;
    if (basVornCommon::ExisteArchivo(platform::Paths::join(carpeta, QStringLiteral("\\") + archivoBase)))
        return QString();
    return mayuscula(nombreCarpeta(carpeta, clave)) + QStringLiteral(" no tiene el archivo ") + archivoBase +
           QStringLiteral(" de la base de datos.");
}

QString TextoCarpetasInexistentes(const QString &rutaServidor, const QString &rutaAuxiliar) {
    QString texto =
        QStringLiteral(
            "No se puede establecer la conexión con la ruta especificada como servidor. "
            "Controle que la red esté funcionando correctamente y vuelva a ingresar al sistema.") +
        kCrLf + QStringLiteral("Se intenta acceder a la carpeta ") + rutaServidor + kCrLf +
        QStringLiteral("Pero la misma no existe o no es accesible") + kCrLf + kCrLf +
        causaCarpeta(rutaServidor, QStringLiteral("RUTA_DB"));
    if (!rutaAuxiliar.trimmed().isEmpty()) texto += kCrLf + causaCarpeta(rutaAuxiliar, kClaveAuxiliar);
    return texto;
}

QString PreguntaUbicarCarpeta(const QString &rutaServidor, const QString &rutaAuxiliar,
                              const QString &archivoBase) {
    QString texto = QStringLiteral("No se pudo establecer la conexión con el servidor. ") +
                    platform::Paths::join(rutaServidor, QStringLiteral("\\") + archivoBase) + kCrLf + kCrLf +
                    QStringLiteral(" Posible causas:") + kCrLf + kCrLf + QStringLiteral("* ") +
                    CausaCarpetaSinBase(rutaServidor, QStringLiteral("RUTA_DB"), archivoBase);
    if (!rutaAuxiliar.trimmed().isEmpty() && rutaAuxiliar != rutaServidor)
        texto +=
            kCrLf + QStringLiteral("* ") + CausaCarpetaSinBase(rutaAuxiliar, kClaveAuxiliar, archivoBase);
    return texto + kCrLf + kCrLf + QStringLiteral("¿Desea ubicar la carpeta de Vorn?");
}

QString CarpetaDondeElegir(const QString &configurada, const QString &auxiliar) {
    for (const QString &carpeta : {configurada, auxiliar}) {
        if (carpeta.trimmed().isEmpty()) continue;
        QString arriba = QDir::cleanPath(QDir(platform::Paths::resolve(carpeta)).absolutePath());
        while (!QFileInfo(arriba).isDir() && arriba != QDir::rootPath())
            arriba = QFileInfo(arriba).absolutePath();
        if (arriba != QDir::rootPath()) return arriba;
    }
    return QDir::rootPath();
}

QString TextoCarpetaDeRed(const QString &carpeta) {
    // The folder the database is opened in, under its real spelling: the path as written may differ
    // in case or separators, and the file system of a path that does not exist cannot be read.
    if (!platform::FileSystemKind::isNetwork(platform::Paths::resolve(carpeta))) return QString();
    return QStringLiteral("La carpeta de la base de datos ") + carpeta +
           QStringLiteral(" está en una unidad de red (NFS o SMB/CIFS).") + kCrLf + kCrLf +
           QStringLiteral(
               "Los archivos de la base de datos deben estar en un disco de esta "
               "computadora. Para trabajar desde varias computadoras use el modo MySQL.");
}

}  // namespace mMainTramvale
