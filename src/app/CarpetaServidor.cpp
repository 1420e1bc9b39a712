/*
 * Turns the state of the server folders into the Spanish texts the start-up shows. The private
 * checks yield a Causa whose empty text means that nothing stands in the way; causaSinBase asks
 * causaCarpeta about the folder and looks for the database file only when that finds no cause. The
 * public functions gather the causes of one or two folders and order the sentences for their
 * message, while conGruposYOrdenes adds the group explanations and the administrator's lines at
 * the end. No state is kept here between calls.
 */
#include "app/CarpetaServidor.h"

#include "common/basVornCommonSistema.h"
#include "platform/files/FileSystemKind.h"
#include "platform/files/FolderReach.h"
#include "platform/files/Paths.h"
#include "platform/files/SharingAdvice.h"
#include "platform/files/WriteAccess.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

namespace mMainTramvale {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kClaveAuxiliar = QStringLiteral("RUTA_AUXILIAR");

// A cause as the user reads it, and the lines that mend it; for a folder this user may not enter,
// that permissions are the cause and, when the folder's group serves no one, why.
struct Causa {
    // The defaults let a plain {} stand for no cause, and a text with an empty list for a cause no
    // command mends.
    Causa(QString texto = {}, QStringList ordenes = {}, bool sinPermiso = false, QString grupo = {})
        : texto(std::move(texto)),
          ordenes(std::move(ordenes)),
          sinPermiso(sinPermiso),
          grupo(std::move(grupo)) {}
    // Empty means no cause, whatever the other fields hold; causaSinBase decides by it.
    QString texto;
    QStringList ordenes;
    // Makes TextoCarpetasInexistentes put the causes ahead of its advice about the network.
    bool sinPermiso;
    // Filled only when the folder itself refuses entry and its group is unfit; a block in a folder
    // above leaves it empty.
    QString grupo;
};

// Starts in lower case because sinEntrada uses it in the middle of a sentence; where it opens one,
// the callers pass it through mayuscula.
QString nombreCarpeta(const QString &carpeta, const QString &clave) {
    return (clave == kClaveAuxiliar ? QStringLiteral("la carpeta auxiliar ")
                                    : QStringLiteral("la carpeta ")) +
           CarpetaMostrada(carpeta);
}

QString mayuscula(QString texto) {
    // An empty text has no first character to change.
    if (!texto.isEmpty()) texto[0] = texto[0].toUpper();
    return texto;
}

// A folder this user may not enter: whose it is and why, and what the administrator runs.
Causa sinEntrada(const platform::FolderReach::Answer &alcance, const QString &carpeta, const QString &real,
                 const QString &nombre) {
    // Tells a refusal by the folder itself from one by a folder above it. With /srv/vorn wanted
    // and /srv closed, the second answer names both, and its lines only open the way through /srv.
    // The strings must be spelled alike to match, so real has to arrive already cleaned.
    if (alcance.blocking == real) {
        // The lines then give the folder a group of its own: the folder's group says why.
        const QString grupo = platform::SharingAdvice::folderGroup(real).unfit.isEmpty()
                                  ? QString()
                                  : GrupoDeLaCarpeta(carpeta, real);
        return {QStringLiteral("Este usuario no tiene permiso para entrar en ") + nombre +
                    platform::WriteAccess::whose(real) + platform::WriteAccess::outsideGroup(real) +
                    QLatin1Char('.'),
                platform::SharingAdvice::commands({{real, EACCES}}, real), true, grupo};
    }
    return {QStringLiteral("Este usuario no tiene permiso para entrar en la carpeta ") + alcance.blocking +
                platform::WriteAccess::whose(alcance.blocking) + QStringLiteral(", que contiene a ") +
                nombre + QLatin1Char('.'),
            platform::SharingAdvice::passThrough(alcance.blocking), true, QString()};
}

// Why the folder itself cannot be used; empty when this user reaches it.
Causa causaCarpeta(const QString &carpeta, const QString &clave) {
    // A setting of spaces alone counts as not set, and is answered before any path is resolved.
    if (carpeta.trimmed().isEmpty())
        return {QStringLiteral("Bases.ini no indica ninguna carpeta en ") + clave + QLatin1Char('.'), {}};
    const QString nombre = nombreCarpeta(carpeta, clave);
    // Cleaning drops a final separator, so /srv/vorn/ becomes /srv/vorn and sinEntrada can match
    // it with the blocking folder.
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
            return sinEntrada(alcance, carpeta, real, nombre);
        case platform::FolderReach::Reach::Unreachable:
            return {mayuscula(nombre) +
                        QStringLiteral(" no es accesible: el disco o la red no responden (error ") +
                        QString::number(alcance.error) + QStringLiteral(")."),
                    {}};
    }
    // Every case above returns, so only a value outside them gets here, and it is answered as no
    // cause.
    return {};
}

Causa causaSinBase(const QString &carpeta, const QString &clave, const QString &archivoBase) {
    // The folder's cause wins: in a folder that is missing or closed, saying that the file is not
    // there would hide the real reason.
    if (Causa causa = causaCarpeta(carpeta, clave); !causa.texto.isEmpty()) return causa;
    if (basVornCommon::ExisteArchivo(platform::Paths::join(carpeta, QStringLiteral("\\") + archivoBase)))
        return {};
    return {mayuscula(nombreCarpeta(carpeta, clave)) + QStringLiteral(" no tiene el archivo ") + archivoBase +
                QStringLiteral(" de la base de datos."),
            {}};
}

// The lines of both folders, each once.
QStringList juntas(const QStringList &primeras, const QStringList &segundas) {
    // Keeps the order of first appearance: {a, b} with {b, c} gives a, b, c. A command that serves
    // both folders is thus run once.
    QStringList ordenes = primeras;
    for (const QString &orden : segundas)
        if (!ordenes.contains(orden)) ordenes << orden;
    return ordenes;
}

// `texto` with why the folders' groups serve no one, each after a blank line, then the lines.
QString conGruposYOrdenes(QString texto, const std::vector<Causa> &causas) {
    QStringList ordenes;
    // The lines of all the causes are gathered first and added in one go, so that a single heading
    // covers both folders and the group explanations stay above it.
    for (const Causa &causa : causas) {
        if (!causa.grupo.isEmpty()) texto += kCrLf + kCrLf + causa.grupo;
        ordenes = juntas(ordenes, causa.ordenes);
    }
    return ConOrdenesDelAdministrador(texto, ordenes);
}

}  // namespace

QString CarpetaMostrada(const QString &carpeta) {
    QString mostrada = carpeta;
    // The size limit keeps the root: "/" stays as it is, while "/srv/vorn//" is shown as
    // "/srv/vorn".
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

QString GrupoDeLaCarpeta(const QString &carpeta, const QString &real) {
    // The group is read from the real path; the path as configured only goes into the sentence, so
    // the user sees the spelling of Bases.ini.
    const platform::SharingAdvice::FolderGroup grupo = platform::SharingAdvice::folderGroup(real);
    if (grupo.name.isEmpty()) return QString();
    return QStringLiteral("La carpeta ") + CarpetaMostrada(carpeta) + QStringLiteral(" es del grupo ") +
           grupo.name +
           (grupo.unfit.isEmpty() ? QString()
                                  : QStringLiteral(", que no sirve para compartirla: ") + grupo.unfit) +
           QLatin1Char('.');
}

QString CausaCarpetaSinBase(const QString &carpeta, const QString &clave, const QString &archivoBase) {
    const Causa causa = causaSinBase(carpeta, clave, archivoBase);
    // With no cause both the text and the lines are empty, so the result is empty too, which
    // TextoBaseInaccesible takes as leave to go on to its next check.
    return conGruposYOrdenes(causa.texto, {causa});
}

QString TextoCarpetasInexistentes(const QString &rutaServidor, const QString &rutaAuxiliar) {
    // Only the folders are judged here, not the database file. The auxiliary folder is optional
    // and left out when blank, whereas a blank server folder is itself a cause. A folder that can
    // be reached would add an empty line to the reasons, so this belongs where each folder given
    // has failed.
    std::vector<Causa> causas{causaCarpeta(rutaServidor, QStringLiteral("RUTA_DB"))};
    if (!rutaAuxiliar.trimmed().isEmpty()) causas.push_back(causaCarpeta(rutaAuxiliar, kClaveAuxiliar));
    QStringList porque;
    for (const Causa &causa : causas) porque << causa.texto;
    const QString inaccesible =
        QStringLiteral(
            "No se puede establecer la conexión con la ruta especificada como servidor. "
            "Controle que la red esté funcionando correctamente y vuelva a ingresar al sistema.") +
        kCrLf + QStringLiteral("Se intenta acceder a la carpeta ") + CarpetaMostrada(rutaServidor) + kCrLf +
        QStringLiteral("Pero la misma no existe o no es accesible");
    // A folder this user may not enter is no fault of the network: its cause comes first.
    const bool sinPermiso =
        std::any_of(causas.begin(), causas.end(), [](const Causa &causa) { return causa.sinPermiso; });
    const QString texto = sinPermiso ? porque.join(kCrLf) + kCrLf + kCrLf + inaccesible
                                     : inaccesible + kCrLf + kCrLf + porque.join(kCrLf);
    return conGruposYOrdenes(texto, causas);
}

QString PreguntaUbicarCarpeta(const QString &rutaServidor, const QString &rutaAuxiliar,
                              const QString &archivoBase) {
    std::vector<Causa> causas{causaSinBase(rutaServidor, QStringLiteral("RUTA_DB"), archivoBase)};
    // An auxiliary folder written the same as the server's would repeat the same cause, so it is
    // left out.
    if (!rutaAuxiliar.trimmed().isEmpty() && rutaAuxiliar != rutaServidor)
        causas.push_back(causaSinBase(rutaAuxiliar, kClaveAuxiliar, archivoBase));
    QString texto = QStringLiteral("No se pudo establecer la conexión con el servidor. ") +
                    platform::Paths::join(rutaServidor, QStringLiteral("\\") + archivoBase) + kCrLf + kCrLf +
                    QStringLiteral(" Posible causas:") + kCrLf;
    for (const Causa &causa : causas) texto += kCrLf + QStringLiteral("* ") + causa.texto;
    return conGruposYOrdenes(texto, causas) + kCrLf + kCrLf +
           QStringLiteral("¿Desea ubicar la carpeta de Vorn?");
}

QString CarpetaDondeElegir(const QString &configurada, const QString &auxiliar) {
    for (const QString &carpeta : {configurada, auxiliar}) {
        if (carpeta.trimmed().isEmpty()) continue;
        // The path is made absolute so that the climb below has parents to follow up to the root.
        QString arriba = QDir::cleanPath(QDir(platform::Paths::resolve(carpeta)).absolutePath());
        // Climbs one folder at a time: for /srv/datos/vorn with only /srv present it stops at
        // /srv. The test for the root ends the loop, as the root's parent is the root again.
        while (!QFileInfo(arriba).isDir() && arriba != QDir::rootPath())
            arriba = QFileInfo(arriba).absolutePath();
        // Ending at the root means that nothing useful was left of this path, so the auxiliary
        // folder gets its turn before the root is answered.
        if (arriba != QDir::rootPath()) return arriba;
    }
    return QDir::rootPath();
}

// Judges only the kind of drive; TextoBaseInaccesible calls it after CausaCarpetaSinBase has found
// the folder and its file.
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
