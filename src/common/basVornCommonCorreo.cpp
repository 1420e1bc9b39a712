#include "common/basVornCommonCorreo.h"

#include "platform/files/Paths.h"
#include "platform/mail/ServicioCorreo.h"
#include "platform/runtime/ErrorState.h"

#include <QFileInfo>
#include <QStringList>

namespace basVornCommon {

namespace {

namespace mail = platform::mail;

std::vector<mail::Adjunto> Adjuntos(const QString &lista) {
    std::vector<mail::Adjunto> adjuntos;
    if (lista.trimmed().isEmpty()) return adjuntos;
    const QStringList rutas = lista.trimmed().split(QStringLiteral(";;"));
    for (int i = 0; i < rutas.size(); ++i) {
        mail::Adjunto adjunto;
        adjunto.indice = i;
        const QString real = platform::Paths::resolve(rutas[i]);
        const QFileInfo archivo(real);
        adjunto.nombre = archivo.exists() ? archivo.fileName() : QString();
        adjunto.ruta = archivo.exists() ? real : rutas[i];
        adjuntos.push_back(adjunto);
    }
    return adjuntos;
}

void UnIntento(mail::ServicioCorreo &correo, const mail::Mensaje &mensaje, const QString &lista) {
    correo.IniciarSesion();
    correo.Resolver(mensaje.destinatario);
    mail::Mensaje completo = mensaje;
    completo.adjuntos = Adjuntos(lista);
    correo.Enviar(completo);
    correo.CerrarSesion();
}

}  // namespace

bool EnviarCorreoMAPI(QString &Destinatario, QString &Asunto, QString &Texto, QString &Adjuntos) {
    mail::ServicioCorreo &correo = mail::Correo();
    const mail::Mensaje mensaje{Destinatario, Asunto, Texto, {}};
    for (int intento = 1; intento <= 2; ++intento) {
        try {
            UnIntento(correo, mensaje, Adjuntos);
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
