#include "common/mMainTramvaleArchivos.h"

#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/RuntimeErrors.h"
#include "platform/runtime/TextCodec.h"
#include "session/MsgBoxTraducido.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <algorithm>

namespace mMainTramvale {

namespace {

constexpr long kArchivoNoEncontrado = 53;
constexpr long kErrorDeAcceso = 75;

// The hourglass for the length of a long file operation.
class CursorEspera {
public:
    CursorEspera() {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~CursorEspera() {
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

QByteArray leerArchivo(const QString &ruta) {
    QFile archivo(platform::Paths::resolve(ruta));
    if (!archivo.exists())
        throw platform::VbError(kArchivoNoEncontrado, QStringLiteral("No se ha encontrado el archivo"));
    if (!archivo.open(QIODevice::ReadOnly))
        throw platform::VbError(kErrorDeAcceso, QStringLiteral("Error de acceso a la ruta o el archivo"));
    return archivo.readAll();
}

// The lines of a text, ended by CR LF, CR or LF; a final break does not start another line.
QStringList lineas(const QString &texto) {
    QStringList resultado = texto.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (!resultado.isEmpty() && resultado.last().isEmpty()) resultado.removeLast();
    return resultado;
}

}  // namespace

QString NombreArchivoDeRuta(QString &ruta, const QString &nuevaExtension) {
    // Paths of this system use "/"; the family's texts use "\". Either ends a folder.
    const qsizetype barra = std::max(ruta.lastIndexOf('\\'), ruta.lastIndexOf('/'));
    if (barra >= 0) ruta = ruta.mid(barra + 1);
    if (nuevaExtension.isEmpty()) return ruta;
    if (ruta.size() < 3) platform::RuntimeErrors::raise(platform::RuntimeErrors::InvalidCall);
    return ruta.left(ruta.size() - 3) + nuevaExtension;
}

void ReemplazarTextoEnArchivo(const QString &archivo, const QString &buscar, const QString &reemplazo) {
    try {
        CursorEspera espera;
        const QByteArray bytes = leerArchivo(archivo);
        const QString texto = platform::TextCodec::decodeUtf8OrAnsi(bytes);
        // Written back in the encoding it was read in: a Windows-1252 file stays one.
        const bool utf8 = texto == QString::fromUtf8(bytes);
        QString salida;
        for (QString linea : lineas(texto)) {
            if (!buscar.isEmpty()) linea.replace(buscar, reemplazo, Qt::CaseSensitive);
            salida += linea + QStringLiteral("\r\n");
        }
        const QByteArray contenido = utf8 ? salida.toUtf8() : platform::TextCodec::toWindows1252(salida);
        QString falla;
        if (!platform::Paths::replaceFile(archivo, contenido, &falla))
            throw platform::VbError(kErrorDeAcceso, falla);
    } catch (const platform::VbError &error) {
        MsgBoxTraducido(error.description(), platform::MsgStyle::Exclamation);
    }
}

}  // namespace mMainTramvale
