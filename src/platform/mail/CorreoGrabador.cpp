/*
 * Plays the mail service for tests by putting itself in the slot Correo() reads and passing each
 * session, recipient and message step through Paso, which logs it and may throw.
 */
#include "platform/mail/CorreoGrabador.h"

#include "platform/runtime/ErrorState.h"

namespace platform::mail {

CorreoGrabador::CorreoGrabador() {
    setCorreo(this);
}

CorreoGrabador::~CorreoGrabador() {
    setCorreo(nullptr);
}

void CorreoGrabador::Fallar(const QString &paso, long numero, int veces) {
    m_fallas.push_back({paso, numero, veces});
}

void CorreoGrabador::Paso(const QString &paso) {
    m_pasos << paso;
    // The step is already logged, so failed attempts show in the list too; each throw uses up one
    // of veces.
    for (Falla &falla : m_fallas)
        if (falla.paso == paso && falla.veces > 0) {
            --falla.veces;
            throw VbError(falla.numero, QStringLiteral("Falla de correo ") + QString::number(falla.numero));
        }
}

void CorreoGrabador::IniciarSesion() {
    Paso(QStringLiteral("IniciarSesion"));
    m_abierta = true;
}

void CorreoGrabador::Resolver(const QString &) {
    Paso(QStringLiteral("Resolver"));
}

void CorreoGrabador::Enviar(const Mensaje &mensaje) {
    // Goes first: a throw here leaves the message out of m_enviados.
    Paso(QStringLiteral("Enviar"));
    m_enviados.push_back(mensaje);
}

void CorreoGrabador::CerrarSesion() {
    Paso(QStringLiteral("CerrarSesion"));
    m_abierta = false;
}

}  // namespace platform::mail
