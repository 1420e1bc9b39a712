/*
 * Relays connections between the CUPS library and a print server, and can withhold the server's
 * answers after one chosen request. One thread accepts clients, opens a server connection for each
 * and gives the pair a thread that runs a Paso, which starts a second thread for the answers.
 * retenerTrasDocumento arms a single retention; the first Paso to complete a matching request
 * takes it and runs the action on its own thread. Shutdown goes in stages: stop accepting, wake
 * the relays, join them, then close their descriptors.
 */
#include "support/EnlaceCups.h"

#include "support/SocketLocal.h"

#include <cups/cups.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QList>

namespace testsupport {

using SocketLocal::enviarTodo;

// One connection: the client's bytes go to the server as they come, read request by request to
// know where each body ends; the server's come back unless they are being kept back.
class EnlaceCups::Paso {
public:
    Paso(EnlaceCups &enlace, int cliente, int servidor)
        : m_enlace(enlace), m_cliente(cliente), m_servidor(servidor) {}

    void pasar() {
        std::thread respuestas([this] { devolver(); });
        char datos[16384];
        for (;;) {
            const ssize_t n = ::recv(m_cliente, datos, sizeof datos, 0);
            if (n <= 0) break;
            if (!llevar(datos, n)) break;
        }
        ::shutdown(m_servidor, SHUT_WR);
        // The server was told that no more requests come, but may still answer, so this waits
        // until devolver() ends. The thread uses this object and must not outlive it.
        respuestas.join();
    }

private:
    // Passes what the client sent; at the last byte of a request's body, asks whether to keep back
    // the answers from then on, before that byte reaches the server.
    bool llevar(const char *datos, qsizetype largo) {
        for (qsizetype i = 0; i < largo;) {
            // No body bytes pending means the data belongs to a header. It is gathered byte by
            // byte, so its end is found even when split between two reads, or when one read holds
            // several requests.
            if (m_restoCuerpo == 0) {
                m_cabecera.append(datos[i]);
                ++i;
                if (!m_cabecera.endsWith("\r\n\r\n")) continue;
                m_restoCuerpo = largoDelCuerpo(m_cabecera);
                m_cuerpo.clear();
                if (!enviarTodo(m_servidor, m_cabecera.constData(), m_cabecera.size())) return false;
                m_cabecera.clear();
                continue;
            }
            const qsizetype parte = std::min(largo - i, m_restoCuerpo);
            // An IPP body opens with two version bytes and a two-byte operation number, high byte
            // first: 02 00 00 06 gives operation 6. They are kept across reads, as the first piece
            // may be shorter than four bytes.
            if (m_cuerpo.size() < 4)
                m_cuerpo.append(datos + i, std::min<qsizetype>(parte, 4 - m_cuerpo.size()));
            m_restoCuerpo -= parte;
            if (m_restoCuerpo == 0 && m_cuerpo.size() >= 4) {
                const int operacion = (uchar(m_cuerpo[2]) << 8) | uchar(m_cuerpo[3]);
                if (m_enlace.documentoPasado(operacion)) m_retenida = true;
            }
            if (!enviarTodo(m_servidor, datos + i, parte)) return false;
            // The retention lasts for the rest of the connection, so later requests come here too;
            // actuar() then finds no action and does nothing.
            if (m_retenida && m_restoCuerpo == 0) m_enlace.actuar();
            i += parte;
        }
        return true;
    }

    static qsizetype largoDelCuerpo(const QByteArray &cabecera) {
        for (const QByteArray &linea : cabecera.split('\n')) {
            const qsizetype dos = linea.indexOf(':');
            // Header names ignore case, and trimming also takes off the '\r' that splitting at
            // '\n' leaves.
            if (dos > 0 && linea.left(dos).trimmed().toLower() == "content-length")
                return linea.mid(dos + 1).trimmed().toLongLong();
        }
        return 0;
    }

    void devolver() {
        char datos[16384];
        for (;;) {
            const ssize_t n = ::recv(m_servidor, datos, sizeof datos, 0);
            if (n <= 0) break;
            // Withheld answers are still read and dropped, so the server does not block on a full
            // socket and its closing is noticed.
            if (!m_retenida && !enviarTodo(m_cliente, datos, n)) break;
        }
        ::shutdown(m_cliente, SHUT_WR);
    }

    EnlaceCups &m_enlace;
    int m_cliente;
    int m_servidor;
    QByteArray m_cabecera;
    QByteArray m_cuerpo;
    qsizetype m_restoCuerpo = 0;
    // Set by the thread that reads the client, read by the one that returns the answers.
    std::atomic<bool> m_retenida{false};
};

EnlaceCups::EnlaceCups(QByteArray servidor) : m_servidor(std::move(servidor)) {
    m_ruta = SocketLocal::rutaPropia("enlace");
    m_escucha = SocketLocal::escuchar(m_ruta);
    m_aceptador = std::thread([this] { aceptar(); });
    m_servidorAnterior = cupsServer();
    cupsSetServer(m_ruta.constData());
}

EnlaceCups::~EnlaceCups() {
    // CUPS keeps this setting per thread, so the object must be destroyed on the thread that built
    // it.
    cupsSetServer(m_servidorAnterior.constData());
    // Set before the waking connection, so that the accepting thread sees it when accept4 returns.
    m_terminando = true;
    // A connection of its own wakes the thread that waits for the next one.
    const int despertar = SocketLocal::conectar(m_ruta);
    m_aceptador.join();
    if (despertar >= 0) ::close(despertar);
    {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        // Shut down but not closed: the relays' reads end, while the descriptor numbers cannot be
        // reused until their threads are joined below.
        for (const int fd : m_descriptores) ::shutdown(fd, SHUT_RDWR);
    }
    for (std::thread &hilo : m_hilos) hilo.join();
    for (const int fd : m_descriptores) ::close(fd);
    ::close(m_escucha);
    ::unlink(m_ruta.constData());
}

void EnlaceCups::retenerTrasDocumento(std::function<void()> accion) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_accion = std::move(accion);
    m_armado = true;
}

bool EnlaceCups::documentoPasado(int operacion) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    if (!m_armado || operacion != IPP_OP_SEND_DOCUMENT) return false;
    // Disarmed under the same lock as the check, so two connections finishing a document together
    // cannot both take the retention.
    m_armado = false;
    return true;
}

void EnlaceCups::actuar() {
    std::function<void()> accion;
    {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        // Moved out under the lock but run without it, so a slow action does not hold up other
        // connections and may itself arm a new retention.
        accion = std::exchange(m_accion, {});
    }
    if (accion) accion();
}

void EnlaceCups::aceptar() {
    if (m_escucha < 0) return;  // the test was failed when it could not listen
    for (;;) {
        const int cliente = ::accept4(m_escucha, nullptr, nullptr, SOCK_CLOEXEC);
        if (m_terminando) {
            if (cliente >= 0) ::close(cliente);
            return;
        }
        if (cliente < 0) continue;
        const int servidor = SocketLocal::conectar(m_servidor);
        if (servidor < 0) {
            ::close(cliente);
            continue;
        }
        const std::lock_guard<std::mutex> cierre(m_mutex);
        m_descriptores.push_back(cliente);
        m_descriptores.push_back(servidor);
        m_hilos.emplace_back([this, cliente, servidor] { Paso(*this, cliente, servidor).pasar(); });
    }
}

}  // namespace testsupport
