#pragma once

#include "support/TempDir.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <string>

namespace testsupport {

// A print server of the test's own (scripts/cups into a scratch folder), for tests that stop and
// resume the server itself: the one the other tests share is never touched. While it lives, the
// server's tools the test runs (lpadmin, cupsreject) and ServidorCupsPrueba reach it, and the
// library on the calling thread is pointed at it.
class ServidorCupsPrivado {
public:
    // `registroDetallado`: its log tells each connection it closes and why (debug level).
    explicit ServidorCupsPrivado(bool registroDetallado = false);
    ~ServidorCupsPrivado();
    ServidorCupsPrivado(const ServidorCupsPrivado &) = delete;
    ServidorCupsPrivado &operator=(const ServidorCupsPrivado &) = delete;

    bool iniciado() const { return m_pid > 0; }
    // Why it did not start: what the script said.
    std::string motivo() const { return m_motivo.toStdString(); }
    // The end of the server's own log, for a check that failed.
    std::string registro() const;
    const QByteArray &socket() const { return m_socket; }
    // What the queue printed (its device writes there); empty when nothing.
    QByteArray salida(const QString &cola) const;
    // SIGSTOP and SIGCONT of the server process: held still, as a server that hangs, and resumed.
    void parar() const;
    void seguir() const;

private:
    void script(const QString &orden, QString *salida = nullptr, const QProcessEnvironment &entorno = {});

    // Beside the build, as the shared server's: the server's other account reaches it whatever the
    // temporary folder's own rights.
    TempDir m_carpeta;
    QByteArray m_socket;
    qint64 m_pid = 0;
    QString m_motivo;
    QByteArray m_servidorAnterior;
    QByteArray m_entornoServidor;
    QByteArray m_entornoCarpeta;
};

}  // namespace testsupport
