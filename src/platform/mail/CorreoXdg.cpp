#include "platform/mail/CorreoXdg.h"

#include "platform/runtime/ErrorState.h"

#include <QProcess>
#include <QUrl>

namespace platform::mail {

namespace {

// The composer may take a while to come up; the program does not wait for the user.
constexpr int EsperaMaxima = 120000;

}  // namespace

CorreoXdg::CorreoXdg(QString programa) : m_programa(std::move(programa)) {}

QStringList CorreoXdg::Argumentos(const Mensaje &mensaje) {
    QStringList argumentos{QStringLiteral("--utf8"), QStringLiteral("--subject"), mensaje.asunto,
                           QStringLiteral("--body"), mensaje.texto};
    for (const Adjunto &adjunto : mensaje.adjuntos) argumentos << QStringLiteral("--attach") << adjunto.ruta;
    // As a mailto address, escaped, so a recipient can neither pass for an option nor add fields.
    if (!mensaje.destinatario.trimmed().isEmpty())
        argumentos << QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(
                                                      mensaje.destinatario.trimmed(), "@+._"));
    return argumentos;
}

void CorreoXdg::Enviar(const Mensaje &mensaje) {
    QProcess proceso;
    proceso.setProgram(m_programa);
    proceso.setArguments(Argumentos(mensaje));
    proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.start();
    if (!proceso.waitForStarted())
        throw VbError(ErrorFallaGeneral, QStringLiteral("No se encontró el programa de correo del equipo"));
    if (!proceso.waitForFinished(EsperaMaxima)) {
        proceso.kill();
        proceso.waitForFinished();
        throw VbError(ErrorFallaGeneral, QStringLiteral("El programa de correo no respondió"));
    }
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        throw VbError(ErrorFallaGeneral, QStringLiteral("El programa de correo no pudo preparar el mensaje"));
}

namespace {
ServicioCorreo *instalado = nullptr;
}

ServicioCorreo &Correo() {
    static CorreoXdg delSistema;
    return instalado ? *instalado : delSistema;
}

void setCorreo(ServicioCorreo *servicio) {
    instalado = servicio;
}

}  // namespace platform::mail
