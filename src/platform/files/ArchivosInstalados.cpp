#include "platform/files/ArchivosInstalados.h"

#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QDir>
#include <QFile>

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

}  // namespace

void Completar(const QString &programa) {
    const QDir paquete(origen());
    // The data files hold schema/ and, beside it, only the installed files.
    for (const QString &nombre : paquete.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString destino = Paths::join(programa, nombre);
        if (destino.isEmpty() || QFile::exists(destino)) continue;
        QFile copia(paquete.filePath(nombre));
        if (!copia.open(QIODevice::ReadOnly))
            throw VbError(kErrorDeAccesoAArchivo, QStringLiteral("No se pudo leer el archivo ") +
                                                      copia.fileName() + QStringLiteral(": ") +
                                                      copia.errorString());
        QString falla;
        if (!Paths::writeIfMissing(destino, copia.readAll(), &falla))
            throw VbError(kErrorDeAccesoAArchivo, falla);
    }
}

void UsarOrigen(const QString &carpeta) {
    origenElegido() = carpeta;
}

}  // namespace platform::ArchivosInstalados
