#include "app/CarpetaServidor.h"

#include "common/basVornCommonSistema.h"
#include "platform/files/FileSystemKind.h"
#include "platform/files/FolderReach.h"
#include "platform/files/Paths.h"
#include "platform/files/SharingAdvice.h"
#include "platform/files/WriteAccess.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>

namespace mMainTramvale {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kClaveAuxiliar = QStringLiteral("RUTA_AUXILIAR");

// A cause as the user reads it, and the lines that mend it.
struct Causa {
    QString texto;
    QStringList ordenes;
};

QString nombreCarpeta(const QString &carpeta, const QString &clave) {
    return (clave == kClaveAuxiliar ? QStringLiteral("la carpeta auxiliar ")
                                    : QStringLiteral("la carpeta ")) +
           CarpetaMostrada(carpeta);
}

QString mayuscula(QString texto) {
    if (!texto.isEmpty()) texto[0] = texto[0].toUpper();
    return texto;
}

// A folder this user may not enter: whose it is and why, and what the administrator runs.
Causa sinEntrada(const platform::FolderReach::Answer &alcance, const QString &real, const QString &nombre) {
    if (alcance.blocking == real)
        return {QStringLiteral("Este usuario no tiene permiso para entrar en ") + nombre +
                    platform::WriteAccess::whose(real) + platform::WriteAccess::outsideGroup(real) +
                    QLatin1Char('.'),
                platform::SharingAdvice::commands({{real, EACCES}}, real)};
    return {QStringLiteral("Este usuario no tiene permiso para entrar en la carpeta ") + alcance.blocking +
                platform::WriteAccess::whose(alcance.blocking) + QStringLiteral(", que contiene a ") +
                nombre + QLatin1Char('.'),
            platform::SharingAdvice::passThrough(alcance.blocking)};
}

// Why the folder itself cannot be used; empty when this user reaches it.
Causa causaCarpeta(const QString &carpeta, const QString &clave) {
    if (carpeta.trimmed().isEmpty())
        return {QStringLiteral("Bases.ini no indica ninguna carpeta en ") + clave + QLatin1Char('.'), {}};
    const QString nombre = nombreCarpeta(carpeta, clave);
    const QString real = QDir::cleanPath(platform::Paths::resolve(carpeta));
    const platform::FolderReach::Answer alcance = platform::FolderReach::of(real);
    switch (alcance.reach) {
        case platform::FolderReach::Reach::Folder:
            return {};
        case platform::FolderReach::Reach::Missing:
            return {mayuscula(nombre) +
                        QStringLiteral(
                            " no existe: controle que el disco o la red que la tienen estén disponibles."),
                    {}};
        case platform::FolderReach::Reach::NotAFolder:
            return {mayuscula(nombre) + QStringLiteral(" es un archivo, no una carpeta."), {}};
        case platform::FolderReach::Reach::NoPermission:
            return sinEntrada(alcance, real, nombre);
        case platform::FolderReach::Reach::Unreachable:
            return {mayuscula(nombre) +
                        QStringLiteral(" no es accesible: el disco o la red no responden (error ") +
                        QString::number(alcance.error) + QStringLiteral(")."),
                    {}};
    }
    return {};
}

Causa causaSinBase(const QString &carpeta, const QString &clave, const QString &archivoBase) {
    if (Causa causa = causaCarpeta(carpeta, clave); !causa.texto.isEmpty()) return causa;
    if (basVornCommon::ExisteArchivo(platform::Paths::join(carpeta, QStringLiteral("\\") + archivoBase)))
        return {};
    return {mayuscula(nombreCarpeta(carpeta, clave)) + QStringLiteral(" no tiene el archivo ") + archivoBase +
                QStringLiteral(" de la base de datos."),
            {}};
}

// The lines of both folders, each once.
QStringList juntas(const QStringList &primeras, const QStringList &segundas) {
    QStringList ordenes = primeras;
    for (const QString &orden : segundas)
        if (!ordenes.contains(orden)) ordenes << orden;
    return ordenes;
}

}  // namespace

QString CarpetaMostrada(const QString &carpeta) {
    QString mostrada = carpeta;
    while (mostrada.size() > 1 &&
           (mostrada.endsWith(QLatin1Char('/')) || mostrada.endsWith(QLatin1Char('\\'))))
        mostrada.chop(1);
    return mostrada;
}

QString ConOrdenesDelAdministrador(const QString &texto, const QStringList &ordenes) {
    if (ordenes.isEmpty()) return texto;
    return texto + kCrLf + kCrLf + QStringLiteral("El administrador lo corrige con:") + kCrLf +
           ordenes.join(kCrLf);
}

QString CausaCarpetaSinBase(const QString &carpeta, const QString &clave, const QString &archivoBase) {
    const Causa causa = causaSinBase(carpeta, clave, archivoBase);
    return ConOrdenesDelAdministrador(causa.texto, causa.ordenes);
}

QString TextoCarpetasInexistentes(const QString &rutaServidor, const QString &rutaAuxiliar) {
    const Causa servidor = causaCarpeta(rutaServidor, QStringLiteral("RUTA_DB"));
    QString texto =
        QStringLiteral(
            "No se puede establecer la conexión con la ruta especificada como servidor. "
            "Controle que la red esté funcionando correctamente y vuelva a ingresar al sistema.") +
        kCrLf + QStringLiteral("Se intenta acceder a la carpeta ") + CarpetaMostrada(rutaServidor) + kCrLf +
        QStringLiteral("Pero la misma no existe o no es accesible") + kCrLf + kCrLf + servidor.texto;
    QStringList ordenes = servidor.ordenes;
    if (!rutaAuxiliar.trimmed().isEmpty()) {
        const Causa auxiliar = causaCarpeta(rutaAuxiliar, kClaveAuxiliar);
        texto += kCrLf + auxiliar.texto;
        ordenes = juntas(ordenes, auxiliar.ordenes);
    }
    return ConOrdenesDelAdministrador(texto, ordenes);
}

QString PreguntaUbicarCarpeta(const QString &rutaServidor, const QString &rutaAuxiliar,
                              const QString &archivoBase) {
    const Causa servidor = causaSinBase(rutaServidor, QStringLiteral("RUTA_DB"), archivoBase);
    QString texto = QStringLiteral("No se pudo establecer la conexión con el servidor. ") +
                    platform::Paths::join(rutaServidor, QStringLiteral("\\") + archivoBase) + kCrLf + kCrLf +
                    QStringLiteral(" Posible causas:") + kCrLf + kCrLf + QStringLiteral("* ") +
                    servidor.texto;
    QStringList ordenes = servidor.ordenes;
    if (!rutaAuxiliar.trimmed().isEmpty() && rutaAuxiliar != rutaServidor) {
        const Causa auxiliar = causaSinBase(rutaAuxiliar, kClaveAuxiliar, archivoBase);
        texto += kCrLf + QStringLiteral("* ") + auxiliar.texto;
        ordenes = juntas(ordenes, auxiliar.ordenes);
    }
    return ConOrdenesDelAdministrador(texto, ordenes) + kCrLf + kCrLf +
           QStringLiteral("¿Desea ubicar la carpeta de Vorn?");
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
    return QStringLiteral("La carpeta de la base de datos ") + CarpetaMostrada(carpeta) +
           QStringLiteral(" está en una unidad de red (NFS o SMB/CIFS).") + kCrLf + kCrLf +
           QStringLiteral(
               "Los archivos de la base de datos deben estar en un disco de esta "
               "computadora. Para trabajar desde varias computadoras use el modo MySQL.");
}

}  // namespace mMainTramvale
