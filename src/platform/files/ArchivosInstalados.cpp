/*
 * Fills a program folder with the package's files that it lacks. Completar clears leftovers, lists
 * the source folder by name and, for each file not found at the destination, reads it whole and
 * passes the bytes to Paths::writeIfMissing. A failed read or write ends the run with a VbError;
 * copies already made stay, and a later call skips them and goes on with the rest.
 */
#include "platform/files/ArchivosInstalados.h"

#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cerrno>

namespace platform::ArchivosInstalados {

namespace {

constexpr long kErrorDeAccesoAArchivo = 75;  // VB's "Path/File access error"

QString &origenElegido() {
    static QString carpeta;
    return carpeta;
}

QString origen() {
    return origenElegido().isEmpty() ? Paths::dataFolder() : origenElegido();
}

QString motivoDeLectura(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("no hay permiso para leerlo");
        case ENOENT:
            return QStringLiteral("no existe");
        case EIO:
            return QStringLiteral("el disco no pudo completar la lectura");
        default:
            return QStringLiteral("el sistema no dejó leerlo (error ") + QString::number(error) +
                   QLatin1Char(')');
    }
}

[[noreturn]] void fallaDeLectura(const QString &ruta, const QString &motivo) {
    throw VbError(kErrorDeAccesoAArchivo,
                  QStringLiteral("No se pudo leer el archivo ") + ruta + QStringLiteral(": ") + motivo + '.');
}

// The file whole, as large as the system says it is: a read that ends early or fails would leave a
// cut copy in the program folder, which is never replaced.
QByteArray leerEntero(const QString &ruta) {
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fallaDeLectura(ruta, motivoDeLectura(errno));
    struct stat info {};
    // The expected size is taken before reading. A failed fstat skips the loop, so the descriptor
    // is still closed before the throw.
    int error = ::fstat(fd, &info) == 0 ? 0 : errno;
    QByteArray contenido;
    char bloque[1 << 16];
    // A read may give fewer bytes than asked, so only 0 means the end; EINTR leaves error at 0 and
    // the loop tries again.
    while (error == 0) {
        const ssize_t leidos = ::read(fd, bloque, sizeof bloque);
        if (leidos == 0) break;
        if (leidos > 0)
            contenido.append(bloque, leidos);
        else if (errno != EINTR)
            error = errno;
    }
    ::close(fd);
    if (error != 0) fallaDeLectura(ruta, motivoDeLectura(error));
    // Catches a file that changed size during the read: 65536 bytes read of 70000 throws.
    if (contenido.size() != info.st_size)
        fallaDeLectura(
            ruta, QStringLiteral("se leyeron %1 de sus %2 bytes").arg(contenido.size()).arg(info.st_size));
    return contenido;
}

}  // namespace

void Completar(const QString &programa) {
    Paths::clearLeftovers(programa);
    Paths::clearLeftovers(Paths::join(programa, QStringLiteral("Temporal")));
    const QDir paquete(origen());
    // The data files hold schema/ and, beside it, only the installed files.
    for (const QString &nombre : paquete.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        // join ignores case, so a package file Temporal.mdb finds TEMPORAL.MDB in the folder and
        // is skipped.
        const QString destino = Paths::join(programa, nombre);
        // The path is empty when programa is. A link to nothing counts as missing here, and
        // writeIfMissing replaces it.
        if (destino.isEmpty() || QFile::exists(destino)) continue;
        QString falla;
        if (!Paths::writeIfMissing(destino, leerEntero(paquete.filePath(nombre)), &falla))
            throw VbError(kErrorDeAccesoAArchivo, falla);
    }
}

void UsarOrigen(const QString &carpeta) {
    origenElegido() = carpeta;
}

}  // namespace platform::ArchivosInstalados
