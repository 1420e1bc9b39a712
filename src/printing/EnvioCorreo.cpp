/*
 * Holds one sender for the whole program in a function-local static; Instalar replaces it, and
 * Enviar hands back its result unchanged.
 */
#include "printing/EnvioCorreo.h"

namespace EnvioCorreo {

namespace {

Remitente &Instalado() {
    static Remitente remitente;
    return remitente;
}

}  // namespace

void Instalar(Remitente remitente) {
    Instalado() = std::move(remitente);
}

bool Enviar(const QString &para, const QString &asunto, const QString &cuerpo, const QString &adjuntos) {
    return Instalado() && Instalado()(para, asunto, cuerpo, adjuntos);
}

}  // namespace EnvioCorreo
