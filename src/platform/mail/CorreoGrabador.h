#pragma once

#include "platform/mail/ServicioCorreo.h"

#include <QStringList>

namespace platform::mail {

// The test double: records each step and message, and fails a step with a given number as many
// times as asked. Installs itself while it lives.
class CorreoGrabador : public ServicioCorreo {
public:
    CorreoGrabador();
    ~CorreoGrabador() override;
    CorreoGrabador(const CorreoGrabador &) = delete;
    CorreoGrabador &operator=(const CorreoGrabador &) = delete;

    // `paso`: "IniciarSesion", "Resolver", "Enviar" or "CerrarSesion".
    void Fallar(const QString &paso, long numero, int veces = 1);

    void IniciarSesion() override;
    void Resolver(const QString &destinatario) override;
    void Enviar(const Mensaje &mensaje) override;
    void CerrarSesion() override;

    const QStringList &Pasos() const { return m_pasos; }
    const std::vector<Mensaje> &Enviados() const { return m_enviados; }
    bool SesionAbierta() const { return m_abierta; }

private:
    void Paso(const QString &paso);

    struct Falla {
        QString paso;
        long numero;
        int veces;
    };
    std::vector<Falla> m_fallas;
    QStringList m_pasos;
    std::vector<Mensaje> m_enviados;
    bool m_abierta = false;
};

}  // namespace platform::mail
