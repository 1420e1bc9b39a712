#include "platform/mail/CorreoXdg.h"

#include "platform/db/BoundedWait.h"
#include "platform/runtime/ErrorState.h"

#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <chrono>

namespace platform::mail {

namespace {

using platform::db::BoundedWait;

// How long letting go of the shell may take: it is killed, and ends at once.
constexpr int FinDelLanzadorMs = 500;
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
    // The composer is watched for an early failure (no composer on the desktop, an argument
    // refused), one watch for its start and its end. One still running by then has the message and
    // the user composes there: the window goes on. The watch lasts until the caller is told, the
    // shell let go of (and the QProcess gone) included.
    BoundedWait vigilancia(BoundedWait::Kind::MailComposer);
    QProcess lanzador;
    lanzador.setProgram(QStringLiteral("/bin/sh"));
    lanzador.setArguments(QStringList{QStringLiteral("-c"), Lanzador, programa} + Argumentos(mensaje));
    lanzador.setStandardInputFile(QProcess::nullDevice());
    lanzador.setStandardOutputFile(QProcess::nullDevice());
    lanzador.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const std::chrono::milliseconds limite(BoundedWait::limitMs(BoundedWait::Kind::MailComposer));
    lanzador.start();
    vigilancia.start(int(limite.count()));
    if (!lanzador.waitForStarted(int(vigilancia.step(limite).count()))) {
        vigilancia.conclude(vigilancia.expired() ? BoundedWait::Ending::Deadline
                                                 : BoundedWait::Ending::Other);
        lanzador.kill();
        lanzador.waitForFinished(FinDelLanzadorMs);
        throw VbError(ErrorFallaGeneral, QStringLiteral("No se pudo abrir el programa de correo del equipo"));
    }
    if (!lanzador.waitForFinished(int(vigilancia.step(limite).count()))) {
        vigilancia.conclude(BoundedWait::Ending::Deadline);
        // Only the shell is ended: the composer is left open, with the message.
        lanzador.kill();
        lanzador.waitForFinished(FinDelLanzadorMs);
        return;
    }
    vigilancia.conclude(BoundedWait::Ending::Answer);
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
