#include "support/ServidorCupsPrivado.h"

#include "support/ScriptDePrueba.h"

#include <cups/cups.h>
#include <signal.h>
#include <QCoreApplication>
#include <QFile>

namespace testsupport {

ServidorCupsPrivado::ServidorCupsPrivado(bool registroDetallado)
    : m_carpeta(QCoreApplication::applicationDirPath() + QStringLiteral("/servidores-cups")) {
    // Run as root, the server's filters and device run as another account: they must reach in.
    QFile::setPermissions(m_carpeta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                QFile::ExeOther);
    // Given to the script alone: this process's environment is read by its other threads.
    QProcessEnvironment nivel;
    if (registroDetallado) nivel.insert(QStringLiteral("TRAMVALE_CUPS_LOGLEVEL"), QStringLiteral("debug"));
    QString salida;
    script(QStringLiteral("start"), &salida, nivel);
    // Under a full test load a first start can outlast the script's wait: one more try.
    if (!salida.contains(QLatin1String("export CUPS_SERVER=")))
        script(QStringLiteral("start"), &salida, nivel);
    for (const QString &linea : salida.split('\n'))
        if (linea.startsWith(QLatin1String("export CUPS_SERVER="))) m_socket = linea.section('=', 1).toUtf8();
    QFile pid(m_carpeta.file(QStringLiteral("cups/cupsd.pid")));
    if (m_socket.isEmpty() || !pid.open(QIODevice::ReadOnly)) return;
    m_pid = pid.readAll().trimmed().toLongLong();
    m_entornoServidor = qgetenv("CUPS_SERVER");
    m_entornoCarpeta = qgetenv("TRAMVALE_TEST_CUPS_DIR");
    qputenv("CUPS_SERVER", m_socket);
    qputenv("TRAMVALE_TEST_CUPS_DIR", m_carpeta.file(QStringLiteral("cups")).toUtf8());
    m_servidorAnterior = cupsServer();
    cupsSetServer(m_socket.constData());
}

ServidorCupsPrivado::~ServidorCupsPrivado() {
    if (iniciado()) {
        // A server left stopped would not hear the stop.
        seguir();
        cupsSetServer(m_servidorAnterior.constData());
        qputenv("CUPS_SERVER", m_entornoServidor);
        qputenv("TRAMVALE_TEST_CUPS_DIR", m_entornoCarpeta);
    }
    // Also one that started late, after the script gave up on it.
    script(QStringLiteral("stop"));
}

void ServidorCupsPrivado::script(const QString &orden, QString *salida, const QProcessEnvironment &entorno) {
    const QString escrito = correrScript(QStringLiteral("cups"), orden,
                                         m_carpeta.file(QStringLiteral("cups")), 90000, &m_motivo, entorno);
    if (salida) *salida = escrito;
}

QByteArray ServidorCupsPrivado::salida(const QString &cola) const {
    QFile archivo(m_carpeta.file(QStringLiteral("cups/salida/") + cola));
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

std::string ServidorCupsPrivado::registro() const {
    QFile archivo(m_carpeta.file(QStringLiteral("cups/log/error_log")));
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    return archivo.readAll().right(6000).toStdString();
}

void ServidorCupsPrivado::parar() const {
    if (iniciado()) ::kill(pid_t(m_pid), SIGSTOP);
}

void ServidorCupsPrivado::seguir() const {
    if (iniciado()) ::kill(pid_t(m_pid), SIGCONT);
}

}  // namespace testsupport
