#pragma once

#include "platform/mail/ServicioCorreo.h"

#include <QStringList>

namespace platform::mail {

// Opens the user's mail composer through xdg-email with the recipient, subject, text and files
// filled in; the user presses Send there. A composer reached only through a mailto link drops
// the attachments. The window does not wait for the composer: the message counts as handed over
// when the program ends with code 0 or is still running after a short watch; an early exit with
// another code is a failure.
class CorreoXdg : public ServicioCorreo {
public:
    explicit CorreoXdg(QString programa = QStringLiteral("xdg-email"));

    void IniciarSesion() override {}
    void Resolver(const QString &) override {}
    void Enviar(const Mensaje &mensaje) override;
    void CerrarSesion() override {}

    // The arguments given to the program for a message.
    static QStringList Argumentos(const Mensaje &mensaje);

private:
    QString m_programa;
};

}  // namespace platform::mail
