#include "platform/mail/CorreoXdg.h"

#include "platform/runtime/ErrorState.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform::mail {

namespace {

// How long the composer is watched for an early failure (no composer on the desktop, an argument
// refused). One still running by then has the message and the user composes there: the window
// goes on.
constexpr int VigilanciaMs = 500;
// The composer runs under a shell that waits for it; when the watch ends the shell goes and the
// composer, the shell's child and not the program's, stays with the user.
const QString Lanzador = QStringLiteral("\"$0\" \"$@\" </dev/null & wait $!");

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
    const QString programa = QStandardPaths::findExecutable(m_programa);
    if (programa.isEmpty())
        throw VbError(ErrorFallaGeneral, QStringLiteral("No se encontró el programa de correo del equipo (") +
                                             m_programa + QStringLiteral(")"));
    QProcess lanzador;
    lanzador.setProgram(QStringLiteral("/bin/sh"));
    lanzador.setArguments(QStringList{QStringLiteral("-c"), Lanzador, programa} + Argumentos(mensaje));
    lanzador.setStandardInputFile(QProcess::nullDevice());
    lanzador.setStandardOutputFile(QProcess::nullDevice());
    lanzador.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lanzador.start();
    if (!lanzador.waitForStarted(VigilanciaMs)) {
        lanzador.kill();
        lanzador.waitForFinished(VigilanciaMs);
        throw VbError(ErrorFallaGeneral, QStringLiteral("No se pudo abrir el programa de correo del equipo"));
    }
    if (!lanzador.waitForFinished(VigilanciaMs)) {
        // Only the shell is ended: the composer is left open, with the message.
        lanzador.kill();
        lanzador.waitForFinished(VigilanciaMs);
        return;
    }
    if (lanzador.exitStatus() != QProcess::NormalExit || lanzador.exitCode() != 0)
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
