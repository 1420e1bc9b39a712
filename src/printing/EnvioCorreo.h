#pragma once

#include <QString>
#include <functional>

// How the report window's mail leaves the program: the sender the application installs at
// start-up (the family's mail client). Until one is installed, every send fails.
namespace EnvioCorreo {

// Recipient, subject, body and the attachment list; true when the mail went out.
using Remitente = std::function<bool(const QString &para, const QString &asunto, const QString &cuerpo,
                                     const QString &adjuntos)>;

void Instalar(Remitente remitente);
bool Enviar(const QString &para, const QString &asunto, const QString &cuerpo, const QString &adjuntos);

}  // namespace EnvioCorreo
