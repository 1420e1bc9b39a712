#pragma once

#include <QString>
#include <vector>

// The machine's mail system as the program uses it: a session, a recipient to resolve, a message
// with attached files to hand over. Every step that fails throws platform::VbError carrying the
// mail system's number.
namespace platform::mail {

// The mail system was busy or its session went stale: the whole hand-over may be tried again.
constexpr long ErrorReintentable = 32050;
// Any other failure to hand the message over.
constexpr long ErrorFallaGeneral = 32002;

struct Adjunto {
    int indice = 0;
    QString nombre;  // the file's name, empty when no such file exists
    QString ruta;
    int posicion = 0;
    int tipo = 0;  // a data file
};

struct Mensaje {
    QString destinatario;
    QString asunto;
    QString texto;
    std::vector<Adjunto> adjuntos;
};

class ServicioCorreo {
public:
    virtual ~ServicioCorreo() = default;
    virtual void IniciarSesion() = 0;
    virtual void Resolver(const QString &destinatario) = 0;
    virtual void Enviar(const Mensaje &mensaje) = 0;
    virtual void CerrarSesion() = 0;
};

// The service in force: the user's mail composer unless another was installed.
ServicioCorreo &Correo();
// Installs a service (not owned); nullptr goes back to the composer.
void setCorreo(ServicioCorreo *servicio);

}  // namespace platform::mail
