#include "common/basVornCommonCorreo.h"

#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/mail/ServicioCorreo.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

#include <QFileInfo>
#include <QStringList>

namespace basVornCommon {

namespace {

namespace mail = platform::mail;

// The files of a list joined by ";;": an empty entry (";;;;", a list ending in ";;") is no file,
// and a file that does not exist is left out and named, so that one of them does not keep the
// others from going.
struct ListaAdjuntos {
    std::vector<mail::Adjunto> adjuntos;
    QStringList faltan;
};

ListaAdjuntos LeerAdjuntos(const QString &lista) {
    ListaAdjuntos resultado;
    for (const QString &ruta : lista.trimmed().split(QStringLiteral(";;"))) {
        if (ruta.trimmed().isEmpty()) continue;
        const QString real = platform::Paths::resolve(ruta);
        const QFileInfo archivo(real);
        if (!archivo.isFile()) {
            resultado.faltan << ruta;
            continue;
        }
        mail::Adjunto adjunto;
        adjunto.indice = static_cast<int>(resultado.adjuntos.size());
        adjunto.nombre = archivo.fileName();
        adjunto.ruta = real;
        resultado.adjuntos.push_back(adjunto);
    }
    return resultado;
}

void UnIntento(mail::ServicioCorreo &correo, const mail::Mensaje &mensaje) {
    correo.IniciarSesion();
    correo.Resolver(mensaje.destinatario);
    correo.Enviar(mensaje);
    correo.CerrarSesion();
}

}  // namespace

bool EnviarCorreoMAPI(QString &Destinatario, QString &Asunto, QString &Texto, QString &Adjuntos) {
    mail::ServicioCorreo &correo = mail::Correo();
    const ListaAdjuntos lista = LeerAdjuntos(Adjuntos);
    const mail::Mensaje mensaje{Destinatario, Asunto, Texto, lista.adjuntos};
    for (int intento = 1; intento <= 2; ++intento) {
        try {
            UnIntento(correo, mensaje);
            if (!lista.faltan.isEmpty())
                mMainTramvale::MsgBoxTraducido(
                    QStringLiteral("No se adjuntaron estos archivos porque no existen:\r\n") +
                        lista.faltan.join(QStringLiteral("\r\n")),
                    platform::MsgStyle::Exclamation);
            return true;
        } catch (const platform::VbError &error) {
            if (intento == 1 && error.number() == mail::ErrorReintentable) {
                try {
                    correo.CerrarSesion();
                } catch (const platform::VbError &) {
                    // A session that cannot close is opened afresh by the next attempt.
                }
                platform::ErrorState::clear();
                continue;
            }
            // The session stays as the failure left it; the caller tells the user.
            platform::ErrorState::set(error);
            return false;
        }
    }
    return false;
}

}  // namespace basVornCommon
