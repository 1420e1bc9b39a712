/*
 * Plays a one-queue IPP print server on a unix socket, inside the test's own process. One thread
 * accepts connections and starts a thread for each, which reads requests, acts on the job list and
 * answers, or goes silent, fails, delays or trickles as configured. The test configures it from
 * its own thread through setters; those settings, the jobs and the counters are shared under
 * m_mutex. Silent and trickling threads sleep on m_cambio, which responder() and the destructor
 * signal. The destructor has to wake each kind of waiting thread before it joins them.
 */
#include "support/ServidorIppPrueba.h"

#include "support/SocketLocal.h"

#include <cups/cups.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace testsupport {

namespace {

// The headers and the IPP message are read a little at a time, so that what the client sent of a
// document stays with it until the document itself is read.
constexpr int kLecturaPedido = 256;
constexpr int kLecturaDocumento = 65536;
// What "part of the document" is for a server that stops in the middle of it.
constexpr int kParteDocumento = 2048;
// Upper limit for one trickled answer. At the default pause of 20 ms it allows about 750 bytes,
// far fewer than the 100000 that the trickled body announces.
constexpr qint64 kGoteoMaximoMs = 15000;

// Output callback for ippWriteIO: the context is the QByteArray that collects the message. It
// reports the full length as written, since the library takes a shorter count as a failed write.
ssize_t escribirEnBytes(void *destino, ipp_uchar_t *datos, size_t largo) {
    static_cast<QByteArray *>(destino)->append(reinterpret_cast<const char *>(datos), qsizetype(largo));
    return ssize_t(largo);
}

// Lets the early returns in atender() free both the request and the response.
struct BorrarIpp {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Ipp = std::unique_ptr<ipp_t, BorrarIpp>;

}  // namespace

// One client's connection: its requests read and answered one after the other, until it closes
// or the server stops answering on it.
class ServidorIppPrueba::Conexion {
public:
    Conexion(ServidorIppPrueba &servidor, int fd) : m_servidor(servidor), m_fd(fd) {}

    // Runs the whole life of a connection on its own thread. Returning is how a connection is
    // dropped: the thread started in aceptar() then closes the descriptor. The order of the checks
    // matters, because several of them use up a one-time setting or advance a counter.
    void atender() {
        while (leerCabecera()) {
            // A client that sent "Expect: 100-continue" may hold its body back until this arrives,
            // so it goes out before the message is read.
            if (m_continuar) SocketLocal::enviarTodo(m_fd, "HTTP/1.1 100 Continue\r\n\r\n");
            Ipp pedido(ippNew());
            // Stops at the end of the IPP attributes. Document data that follows stays in the body
            // for recibirDocumento().
            if (ippReadIO(this, &Conexion::leerIpp, 1, nullptr, pedido.get()) != IPP_STATE_DATA) return;
            const int operacion = ippGetOperation(pedido.get());
            {
                // Noted before a silence, refusal or failure can end the request, so operaciones()
                // also lists the requests that got no answer.
                const std::lock_guard<std::mutex> cierre(m_servidor.m_mutex);
                m_servidor.m_operaciones << QString::fromUtf8(ippOpString(ipp_op_t(operacion)));
            }
            // pasaCallado() is asked first so that a cancel or state question let through a
            // silence neither waits in callaAqui() nor advances its count.
            if (!m_servidor.pasaCallado(operacion) && m_servidor.callaAqui(operacion, Lectura::Nada)) return;
            // A refused request does not reach fallaEn(), so a failure set for the operation stays
            // armed for the retry that brings credentials.
            const bool rechazada = m_servidor.rechazaSinCredenciales(m_credenciales);
            std::optional<int> falla = rechazada ? 401 : m_servidor.fallaEn(operacion);
            // The connection dropped with no answer.
            if (falla == 0) return;
            // Not consulted when a failure was already chosen, which leaves the one-time error in
            // place for a later request.
            const std::optional<ErrorDelServidor> error =
                falla ? std::nullopt : m_servidor.errorEn(operacion);
            Ipp respuesta(ippNewResponse(pedido.get()));
            if (!falla && (!error || error->hecho) &&
                !atenderPedido(operacion, pedido.get(), respuesta.get()))
                return;
            // Tells the two kinds of status apart by size: IPP_STATUS_ERROR_INTERNAL is 0x0500,
            // that is 1280. A value of 1280 or more goes inside a 200 answer as the IPP status;
            // 503 is below it and becomes the HTTP status, with an empty body.
            if (error && error->estado >= IPP_STATUS_ERROR_INTERNAL)
                ippSetStatusCode(respuesta.get(), ipp_status_t(error->estado));
            else if (error)
                falla = error->estado;
            // Done, its answer kept back (a document's is kept back where it is read).
            if (operacion != IPP_OP_SEND_DOCUMENT && !m_servidor.pasaCallado(operacion) &&
                m_servidor.callaAqui(operacion, Lectura::Todo))
                return;
            // The operation has been carried out by now, so the job list already shows its effect
            // while the answer trickles. The connection cannot be reused after an unfinished
            // answer and ends here.
            if (const std::optional<Goteo> goteo = falla ? std::nullopt : m_servidor.goteoEn(operacion)) {
                gotear(*goteo);
                return;
            }
            QByteArray cuerpo;
            if (!falla) ippWriteIO(&cuerpo, escribirEnBytes, 1, nullptr, respuesta.get());
            // What the request carried past what was read of it is left behind.
            char resto[4096];
            // Body bytes left unread would be taken for the next request line on this connection.
            while (leerCuerpo(resto, sizeof resto, kLecturaDocumento) > 0) {
            }
            const auto [antes, enMedio] = m_servidor.demoras();
            std::this_thread::sleep_for(std::chrono::milliseconds(antes));
            // Read once, so that the "Connection: close" header and the actual closing agree even
            // if the setting changes while the answer is being sent.
            const bool cerrar = m_servidor.cierraTrasResponder();
            const QByteArray estado = falla ? QByteArray::number(*falla) + " Falla" : QByteArray("200 OK");
            const QByteArray todo = "HTTP/1.1 " + estado + "\r\nContent-Type: application/ipp\r\n" +
                                    (rechazada ? "WWW-Authenticate: PeerCred\r\n" : "") +
                                    (cerrar ? "Connection: close\r\n" : "") +
                                    "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n\r\n" +
                                    cuerpo;
            // Splits within the body, so the client has the headers and half the message before
            // the second pause. With 100 bytes of headers and a 41-byte body, mitad is 141 - 20 =
            // 121: 21 body bytes go first and 20 after. An empty body puts everything in the first
            // part.
            const qsizetype mitad = todo.size() - cuerpo.size() / 2;
            SocketLocal::enviarTodo(m_fd, todo.left(mitad));
            std::this_thread::sleep_for(std::chrono::milliseconds(enMedio));
            SocketLocal::enviarTodo(m_fd, todo.mid(mitad));
            if (cerrar) return;
        }
    }

private:
    // The answer, a byte at a time, never whole: a header line after another, or a body of an IPP
    // message whose one value is longer than what ever comes of it.
    void gotear(Goteo goteo) {
        static const char kValor[] = "\x02\x00\x00\x00\x00\x00\x00\x01\x01\x41\x00\x07relleno\x7f\xff";
        // The array holds zero bytes, so its length is given explicitly; the 1 taken off is the
        // literal's closing NUL.
        const QByteArray inicio =
            goteo == Goteo::Cabecera
                ? QByteArray("HTTP/1.1 200 OK\r\n")
                : QByteArray(
                      "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: 100000\r\n\r\n") +
                      QByteArray(kValor, sizeof kValor - 1);
        if (!SocketLocal::enviarTodo(m_fd, inicio)) return;
        const QByteArray linea = "X-Relleno: a\r\n";
        // For ever, as the program sees it: a program that waits on is failed by its test, not hung.
        QElapsedTimer reloj;
        reloj.start();
        // sigueGoteando() sleeps the pause before each byte. The header line is 14 bytes long, so
        // byte 14 starts it over with 'X' and the headers never reach their blank line.
        for (qsizetype i = 0; m_servidor.sigueGoteando() && reloj.elapsed() < kGoteoMaximoMs; ++i) {
            const char byte = goteo == Goteo::Cabecera ? linea[i % linea.size()] : 'a';
            // Without MSG_NOSIGNAL, writing to a client that has gone would raise SIGPIPE and
            // could end the whole test process. Here it just ends the trickle.
            if (::send(m_fd, &byte, 1, MSG_NOSIGNAL) != 1) return;
        }
    }

    // Carries out the operation and fills in the response. False comes only from
    // recibirDocumento() and means that the connection is to be dropped unanswered; an unknown
    // queue, job or operation is still an answer, with an IPP error status.
    bool atenderPedido(int operacion, ipp_t *pedido, ipp_t *respuesta) {
        switch (operacion) {
            case IPP_OP_CUPS_GET_DEFAULT:
            case IPP_OP_CUPS_GET_PRINTERS:
                describirCola(respuesta);
                return true;
            case IPP_OP_GET_PRINTER_ATTRIBUTES:
                if (esLaCola(pedido))
                    describirCola(respuesta);
                else
                    ippSetStatusCode(respuesta, IPP_STATUS_ERROR_NOT_FOUND);
                return true;
            case IPP_OP_CREATE_JOB:
                crearTrabajo(pedido, respuesta);
                return true;
            case IPP_OP_SEND_DOCUMENT:
                return recibirDocumento(pedido, respuesta);
            case IPP_OP_RELEASE_JOB:
                liberarTrabajo(pedido, respuesta);
                return true;
            case IPP_OP_CANCEL_JOB:
                cancelarTrabajo(pedido, respuesta);
                return true;
            case IPP_OP_GET_JOB_ATTRIBUTES:
                describirTrabajo(pedido, respuesta);
                return true;
            default:
                ippSetStatusCode(respuesta, IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED);
                return true;
        }
    }

    bool esLaCola(ipp_t *pedido) const {
        ipp_attribute_t *uri = ippFindAttribute(pedido, "printer-uri", IPP_TAG_URI);
        return uri &&
               QByteArray(ippGetString(uri, 0, nullptr)).endsWith("/printers/" + m_servidor.m_cola.toUtf8());
    }

    // Reads m_cola without the lock, which holds as long as the name is set in the constructor and
    // not changed afterwards.
    void describirCola(ipp_t *respuesta) const {
        ippAddString(respuesta, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr,
                     m_servidor.m_cola.toUtf8().constData());
        ippAddInteger(respuesta, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
        ippAddBoolean(respuesta, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
        ippAddString(respuesta, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-state-message", nullptr, "");
    }

    void crearTrabajo(ipp_t *pedido, ipp_t *respuesta) {
        if (!esLaCola(pedido)) {
            ippSetStatusCode(respuesta, IPP_STATUS_ERROR_NOT_FOUND);
            return;
        }
        Trabajo trabajo;
        if (ipp_attribute_t *a = ippFindAttribute(pedido, "job-name", IPP_TAG_NAME))
            trabajo.nombre = QString::fromUtf8(ippGetString(a, 0, nullptr));
        if (ipp_attribute_t *a = ippFindAttribute(pedido, "copies", IPP_TAG_INTEGER))
            trabajo.copias = ippGetInteger(a, 0);
        // IPP_TAG_ZERO accepts a value of whatever type, as job-hold-until may come as a keyword
        // or as a name.
        ipp_attribute_t *retener = ippFindAttribute(pedido, "job-hold-until", IPP_TAG_ZERO);
        bool sinNumero = false;
        {
            const std::lock_guard<std::mutex> cierre(m_servidor.m_mutex);
            trabajo.retenido = !m_servidor.m_noRetiene && retener &&
                               QByteArray(ippGetString(retener, 0, nullptr)) != "no-hold";
            // Jobs are not removed from the list, so size plus one gives 1, 2, 3 without repeats.
            // Numbering and appending share one lock, or two connections could give out the same
            // id.
            trabajo.id = int(m_servidor.m_trabajos.size()) + 1;
            m_servidor.m_trabajos << trabajo;
            sinNumero = m_servidor.m_sinNumero;
        }
        if (!sinNumero) ippAddInteger(respuesta, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", trabajo.id);
        // Held whatever trabajo.retenido says: estado() also reports a job as held until its
        // document has arrived.
        ippAddInteger(respuesta, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_HELD);
    }

    // The job's document, read as the server is set to read it; false when it stopped in it.
    bool recibirDocumento(ipp_t *pedido, ipp_t *respuesta) {
        ipp_attribute_t *id = ippFindAttribute(pedido, "job-id", IPP_TAG_INTEGER);
        // Ids start at 1, so 0 matches no job. The document is then read and thrown away, and the
        // state in the answer is aborted.
        const int trabajo = id ? ippGetInteger(id, 0) : 0;
        QByteArray documento;
        QElapsedTimer reloj;
        reloj.start();
        // Taken once per document: a leerDespacio() called during the reading applies from the
        // next document on, and the lock is not held while reading.
        const auto [pieza, pausaMs] = [this] {
            const std::lock_guard<std::mutex> cierre(m_servidor.m_mutex);
            return std::pair(m_servidor.m_pieza, m_servidor.m_pausaMs);
        }();
        char datos[kLecturaDocumento];
        // Asked once per document, because the call itself counts it.
        const bool parte = m_servidor.callaEnParte(IPP_OP_SEND_DOCUMENT);
        for (;;) {
            // The buffer may already hold document bytes that arrived with the end of the IPP
            // message, so the total can pass the mark: 200 bytes and then 2048 make 2248. A
            // document shorter than 2048 bytes ends first and does not stop here.
            if (parte && documento.size() >= kParteDocumento) {
                m_servidor.callaAqui(IPP_OP_SEND_DOCUMENT, Lectura::Parte);
                return false;
            }
            // The pauses fall within the time stored in lecturaMs. A document read in three passes
            // needs a fourth to find its end, so a 10 ms pause gives at least 40 ms.
            if (pausaMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pausaMs));
            // Limits what each fill takes off the socket. What is not yet taken waits in the
            // system's buffers, and a client with more to send blocks once these are full.
            const int maximo = parte ? kParteDocumento : pieza > 0 ? pieza : kLecturaDocumento;
            const qsizetype n = leerCuerpo(datos, sizeof datos, maximo);
            // A connection lost midway leaves the job as it was, without document and not
            // complete.
            if (n < 0) return false;
            if (n == 0) break;
            documento.append(datos, n);
        }
        {
            const std::lock_guard<std::mutex> cierre(m_servidor.m_mutex);
            const auto fijado = m_servidor.m_estadoDocumento;
            // Documents count only while a state is set, and estadoTrasDocumento() starts the
            // count at 0. With vez 2 the first document makes 1 and the second makes 2, which
            // matches; later ones go past it, so the state is applied once.
            const bool fijar = fijado && ++m_servidor.m_documentos == fijado->second;
            for (Trabajo &t : m_servidor.m_trabajos)
                if (t.id == trabajo) {
                    t.documento = documento;
                    t.completo = true;
                    t.lecturaMs = int(reloj.elapsed());
                    if (fijar) fijarEstado(t, fijado->first);
                }
        }
        // Comes after the document is stored, so trabajos() shows the job complete although its
        // client hears nothing. It must also stay outside the locked block, since callaAqui()
        // takes the same non-recursive mutex.
        if (m_servidor.callaAqui(IPP_OP_SEND_DOCUMENT, Lectura::Todo)) return false;
        ippAddInteger(respuesta, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", trabajo);
        // Held to the end of the answer: buscar() returns a pointer into the shared list, which an
        // append from another connection could move.
        const std::lock_guard<std::mutex> cierre(m_servidor.m_mutex);
        if (!m_servidor.m_documentoSinEstado) describirEstado(respuesta, buscar(trabajo));
        return true;
    }

    // The state the server set for the job: one that does not wait held prints as it came.
    static void fijarEstado(Trabajo &t, int estado) {
        // impreso() goes by retenido, so clearing it makes the job count as printed without a
        // release. Other states, such as held, canceled or aborted, leave the flag alone.
        t.estado = estado;
        if (estado == IPP_JSTATE_PENDING || estado == IPP_JSTATE_PROCESSING || estado == IPP_JSTATE_STOPPED ||
            estado == IPP_JSTATE_COMPLETED)
            t.retenido = false;
    }

    static void describirEstado(ipp_t *respuesta, const Trabajo *t) {
        ippAddInteger(respuesta, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", estado(t));
        if (t && !t->razon.isEmpty())
            ippAddString(respuesta, IPP_TAG_JOB, IPP_TAG_KEYWORD, "job-state-reasons", nullptr,
                         t->razon.constData());
    }

    // The job the request names; null for none of this server's.
    Trabajo *buscar(ipp_t *pedido) const {
        ipp_attribute_t *id = ippFindAttribute(pedido, "job-id", IPP_TAG_INTEGER);
        return id ? buscar(ippGetInteger(id, 0)) : nullptr;
    }
    // The caller must hold m_mutex, and must not use the pointer after releasing it, since the
    // list may be reallocated. The const covers this connection only; the job returned can be
    // changed.
    Trabajo *buscar(int id) const {
        for (Trabajo &t : m_servidor.m_trabajos)
            if (t.id == id) return &t;
        return nullptr;
    }

    // The order decides. A cancel wins over a state that was set, and a set state wins over the
    // one worked out from the flags: a released job set to pending stays pending, though impreso()
    // is true for it. An unknown job reads as aborted.
    static int estado(const Trabajo *t) {
        if (!t) return IPP_JSTATE_ABORTED;
        if (t->cancelado) return IPP_JSTATE_CANCELED;
        if (t->estado != 0) return t->estado;
        if (!t->completo) return IPP_JSTATE_HELD;
        if (ServidorIppPrueba::impreso(*t)) return IPP_JSTATE_COMPLETED;
        return IPP_JSTATE_HELD;
    }

    void liberarTrabajo(ipp_t *pedido, ipp_t *respuesta) {
        const std::lock_guard<std::mutex> cierre(m_servidor.m_mutex);
        Trabajo *t = buscar(pedido);
        // completo is tested apart because estado() also gives held for a job still without its
        // document, which cannot be released yet.
        if (!t || estado(t) != IPP_JSTATE_HELD || !t->completo) {
            ippSetStatusCode(respuesta, t ? IPP_STATUS_ERROR_NOT_POSSIBLE : IPP_STATUS_ERROR_NOT_FOUND);
            return;
        }
        m_servidor.liberar(*t);
    }

    // A job that printed (or is printing), or was cancelled already, is cancelled no more; one that
    // waits, held or in a busy queue, is taken off.
    void cancelarTrabajo(ipp_t *pedido, ipp_t *respuesta) {
        const std::lock_guard<std::mutex> cierre(m_servidor.m_mutex);
        Trabajo *t = buscar(pedido);
        const int ahora = t ? estado(t) : 0;
        if (!t) {
            ippSetStatusCode(respuesta, IPP_STATUS_ERROR_NOT_FOUND);
        } else if (ahora == IPP_JSTATE_CANCELED || ahora == IPP_JSTATE_ABORTED ||
                   ahora == IPP_JSTATE_COMPLETED || ahora == IPP_JSTATE_PROCESSING) {
            ippSetStatusCode(respuesta, IPP_STATUS_ERROR_NOT_POSSIBLE);
        } else {
            // The flag is enough, since estado() looks at it before anything else, even for a job
            // whose state was set to pending.
            t->cancelado = true;
        }
    }

    void describirTrabajo(ipp_t *pedido, ipp_t *respuesta) {
        const std::lock_guard<std::mutex> cierre(m_servidor.m_mutex);
        Trabajo *t = buscar(pedido);
        if (!t) {
            ippSetStatusCode(respuesta, IPP_STATUS_ERROR_NOT_FOUND);
            return;
        }
        describirEstado(respuesta, t);
        // The answer was filled in just above, so this client still reads held and the next
        // question sees the release. The setting is spent even when liberarSiRetenido() finds
        // nothing to release.
        if (m_servidor.m_liberarTrasPregunta == t->id) {
            m_servidor.m_liberarTrasPregunta = 0;
            m_servidor.liberarSiRetenido(*t);
        }
    }

    // The request line and headers; false when the client closed the connection.
    bool leerCabecera() {
        // Clears what belongs to the previous request but keeps m_buffer, which may already hold
        // the beginning of this one. A length of -1 stands for no Content-Length and is read as no
        // body.
        m_largo = -1;
        m_trozos = false;
        m_finCuerpo = false;
        m_restoTrozo = 0;
        m_continuar = false;
        m_credenciales = false;
        QByteArray linea;
        // The request line is read and dropped: method and path play no part, the operation comes
        // from the IPP message.
        if (!leerLinea(linea, kLecturaPedido)) return false;
        while (leerLinea(linea, kLecturaPedido)) {
            if (linea.isEmpty()) return true;
            const qsizetype dos = linea.indexOf(':');
            const QByteArray nombre = linea.left(dos).trimmed().toLower();
            // Lower-cased to compare without regard to case: "PeerCred lp" becomes "peercred lp".
            // The scheme alone does not count as credentials, because trimming removes the space
            // the prefix asks for.
            const QByteArray valor = linea.mid(dos + 1).trimmed().toLower();
            if (nombre == "content-length") m_largo = valor.toLongLong();
            if (nombre == "transfer-encoding") m_trozos = valor == "chunked";
            if (nombre == "expect") m_continuar = valor == "100-continue";
            if (nombre == "authorization") m_credenciales = valor.startsWith("peercred ");
        }
        return false;
    }

    // Blocks until something arrives. A closed connection and a failed one both give false; the
    // destructor's shutdown() ends the wait the same way.
    bool llenar(int maximo) {
        char datos[kLecturaDocumento];
        const ssize_t n = ::recv(m_fd, datos, size_t(std::min<int>(maximo, sizeof datos)), 0);
        if (n <= 0) return false;
        m_buffer.append(datos, n);
        return true;
    }

    // Takes one line off the buffer, without its line ending, filling as often as needed. `maximo`
    // limits each fill, not the line; bytes received past the line stay in the buffer for the next
    // reader.
    bool leerLinea(QByteArray &linea, int maximo) {
        qsizetype fin;
        while ((fin = m_buffer.indexOf("\r\n")) < 0)
            if (!llenar(maximo)) return false;
        linea = m_buffer.left(fin);
        m_buffer.remove(0, fin + 2);
        return true;
    }

    // Up to `largo` bytes of the request's body, each fill of the buffer at most `maximo` bytes off
    // the connection: 0 at its end, -1 when the connection failed.
    qsizetype leerCuerpo(char *destino, qsizetype largo, int maximo) {
        // Remembers the end, as one more call on a chunked body would look for another size line
        // and consume the next request or block.
        if (m_finCuerpo) return 0;
        qsizetype disponible;
        if (m_trozos) {
            if (m_restoTrozo == 0) {
                QByteArray linea;
                if (!leerLinea(linea, kLecturaPedido)) return -1;
                // A chunk's data is closed by a line ending of its own, which shows up here as an
                // empty line before the next size. In "5", "abcde", "0" the first size has none
                // before it, the second does.
                if (linea.isEmpty() && !leerLinea(linea, kLecturaPedido)) return -1;
                // Chunk sizes are hexadecimal: "1a" is 26 bytes.
                m_restoTrozo = linea.trimmed().toLongLong(nullptr, 16);
                if (m_restoTrozo == 0) {
                    QByteArray final;
                    // Consumes the trailer lines and the blank line that closes the body, so the
                    // buffer is left at the next request.
                    while (leerLinea(final, kLecturaPedido) && !final.isEmpty()) {
                    }
                    m_finCuerpo = true;
                    return 0;
                }
            }
            disponible = m_restoTrozo;
        } else {
            // Covers both a request without a body and the end of one, since m_largo is counted
            // down to 0 as the body is read.
            if (m_largo <= 0) {
                m_finCuerpo = true;
                return 0;
            }
            disponible = m_largo;
        }
        // Goes to the socket only with an empty buffer, and asks for no more than remains: with a
        // limit of 100 and 30 bytes left it asks for 30, and so does not take in the next request.
        if (m_buffer.isEmpty() && !llenar(int(std::min<qsizetype>(maximo, disponible)))) return -1;
        const qsizetype n = std::min({largo, disponible, m_buffer.size()});
        std::memcpy(destino, m_buffer.constData(), size_t(n));
        m_buffer.remove(0, n);
        if (m_trozos)
            m_restoTrozo -= n;
        else
            m_largo -= n;
        return n;
    }

    // The message is read whole: the library asks for each part of it and takes nothing less.
    static ssize_t leerIpp(void *contexto, ipp_uchar_t *destino, size_t largo) {
        auto *conexion = static_cast<Conexion *>(contexto);
        qsizetype leido = 0;
        while (leido < qsizetype(largo)) {
            const qsizetype n = conexion->leerCuerpo(reinterpret_cast<char *>(destino) + leido,
                                                     qsizetype(largo) - leido, kLecturaPedido);
            // Bytes already copied are reported as a short read; -1 is for an end or failure
            // before the first byte.
            if (n <= 0) return leido > 0 ? ssize_t(leido) : -1;
            leido += n;
        }
        return ssize_t(leido);
    }

    ServidorIppPrueba &m_servidor;
    // Borrowed: the thread started in aceptar() closes it.
    int m_fd;
    // Received but not yet consumed; it outlives a request, unlike the fields below.
    QByteArray m_buffer;
    qsizetype m_largo = -1;
    bool m_trozos = false;
    bool m_finCuerpo = false;
    // Bytes left of the current chunk; 0 means a size line comes next.
    qsizetype m_restoTrozo = 0;
    bool m_continuar = false;
    bool m_credenciales = false;
};

ServidorIppPrueba::ServidorIppPrueba(QString cola) : m_cola(std::move(cola)) {
    m_ruta = SocketLocal::rutaPropia("ipp");
    m_escucha = SocketLocal::escuchar(m_ruta);
    // Started after m_escucha is set, because aceptar() reads it without the lock.
    m_aceptador = std::thread([this] { aceptar(); });
    // Copied before the library is pointed elsewhere, so the destructor can restore it. The CUPS
    // setting belongs to the calling thread, so the object should be destroyed on the thread that
    // created it.
    m_servidorAnterior = cupsServer();
    cupsSetServer(m_ruta.constData());
}

ServidorIppPrueba::~ServidorIppPrueba() {
    cupsSetServer(m_servidorAnterior.constData());
    {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        m_terminando = true;
        // shutdown() wakes threads blocked in recv() but leaves the descriptors open, for each
        // thread to close its own. The lock has to be released before the joins, as those threads
        // take it on their way out.
        for (const int fd : m_conexiones) ::shutdown(fd, SHUT_RDWR);
    }
    m_cambio.notify_all();
    // A connection of its own wakes the thread that waits for the next one.
    const int despertar = SocketLocal::conectar(m_ruta);
    // Joined before the others because this thread adds to m_hilos; afterwards the vector can be
    // walked without the lock.
    m_aceptador.join();
    if (despertar >= 0) ::close(despertar);
    for (std::thread &hilo : m_hilos) hilo.join();
    ::close(m_escucha);
    ::unlink(m_ruta.constData());
}

void ServidorIppPrueba::aceptar() {
    if (m_escucha < 0) return;  // the test was failed when it could not listen
    for (;;) {
        const int fd = ::accept4(m_escucha, nullptr, nullptr, SOCK_CLOEXEC);
        // Taken after accept4() returns, so that waiting for a client does not block the setters
        // or the other connections.
        const std::lock_guard<std::mutex> cierre(m_mutex);
        if (m_terminando) {
            if (fd >= 0) ::close(fd);
            return;
        }
        if (fd < 0) continue;
        m_conexiones.push_back(fd);
        ++m_aceptadas;
        m_hilos.emplace_back([this, fd] {
            Conexion(*this, fd).atender();
            const std::lock_guard<std::mutex> fin(m_mutex);
            // Removed and closed under one lock: otherwise the system could reuse the number while
            // it is still listed, and the destructor would shut down the wrong descriptor.
            m_conexiones.erase(std::find(m_conexiones.begin(), m_conexiones.end(), fd));
            ::close(fd);
        });
    }
}

bool ServidorIppPrueba::callaEnParte(int operacion) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    // Each document of the operation counts here, where its reading begins.
    return !m_callado && m_silencio && m_silencio->operacion == operacion &&
           m_silencio->leido == Lectura::Parte && ++m_vistas == m_silencio->vez;
}

// True only once the silence has begun, so a silence set on a cancel itself can still start.
bool ServidorIppPrueba::pasaCallado(int operacion) const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return m_callado && m_cancelaPasa &&
           (operacion == IPP_OP_CANCEL_JOB || operacion == IPP_OP_GET_JOB_ATTRIBUTES);
}

// Decides whether the request begins a silence, falls into one already under way, or goes on. With
// vez 2, the first matching request counts 1 and returns false; the second counts 2 and stops.
// After that, requests reaching this call on other connections stop too.
bool ServidorIppPrueba::callaAqui(int operacion, Lectura leido) {
    std::unique_lock<std::mutex> cierre(m_mutex);
    const bool vista = m_silencio && m_silencio->operacion == operacion && m_silencio->leido == leido;
    // A part read was counted when its document began (callaEnParte), and is the one.
    const bool llega = vista && (leido == Lectura::Parte || ++m_vistas == m_silencio->vez);
    if (!m_callado && !llega) return false;
    // Kept apart because m_silencio is cleared just below, while pasaCallado() needs the choice
    // for as long as the silence lasts.
    if (llega) m_cancelaPasa = m_silencio->cancelaPasa;
    m_callado = true;
    m_silencio.reset();
    // The wait releases the mutex, so other connections and the test go on meanwhile. Both ways
    // out return true: the request is dropped even after responder().
    m_cambio.wait(cierre, [this] { return !m_callado || m_terminando; });
    return true;
}

// Leaves m_callado alone: a server already silent stays so until responder().
void ServidorIppPrueba::callarEn(const Silencio &silencio) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_silencio = silencio;
    m_vistas = 0;
}

// There is one slot, so a second call before the failure is used replaces the first.
void ServidorIppPrueba::fallarEn(int operacion, int estadoHttp) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_falla = std::pair(operacion, estadoHttp);
}

void ServidorIppPrueba::errorDelServidorEn(int operacion, int estado, bool hecho) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_error = ErrorDelServidor{operacion, estado, hecho};
}

// Reads and clears under one lock, so two simultaneous requests cannot both take the error.
std::optional<ServidorIppPrueba::ErrorDelServidor> ServidorIppPrueba::errorEn(int operacion) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    if (!m_error || m_error->operacion != operacion) return std::nullopt;
    return std::exchange(m_error, std::nullopt);
}

void ServidorIppPrueba::estadoTrasDocumento(int estado, int vez) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_estadoDocumento = std::pair(estado, vez);
    m_documentos = 0;
}

// Stays in force for each later release, unlike the settings spent on one request.
void ServidorIppPrueba::estadoTrasLiberar(int estado, const QByteArray &razon) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_estadoLiberado = std::pair(estado, razon);
}

void ServidorIppPrueba::crearSinNumero() {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_sinNumero = true;
}

// Without a state set for released jobs, a job fixed as held goes back to 0, so estado() works it
// out from the flags and gives completed. Other fixed states are kept.
void ServidorIppPrueba::liberar(Trabajo &t) {
    t.liberado = true;
    if (m_estadoLiberado) {
        t.estado = m_estadoLiberado->first;
        t.razon = m_estadoLiberado->second;
    } else if (t.estado == IPP_JSTATE_HELD) {
        t.estado = 0;  // released, it goes on as any other
    }
}

void ServidorIppPrueba::liberarDesdeFuera(int id) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    for (Trabajo &t : m_trabajos)
        if (t.id == id) liberarSiRetenido(t);
}

void ServidorIppPrueba::liberarSiRetenido(Trabajo &t) {
    if (t.retenido && t.completo && !t.cancelado && !t.liberado) liberar(t);
}

void ServidorIppPrueba::liberarTrasPreguntar(int id) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_liberarTrasPregunta = id;
}

// Three outcomes: nothing set for this operation, 0 to drop the connection, or the HTTP status to
// answer.
std::optional<int> ServidorIppPrueba::fallaEn(int operacion) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    if (!m_falla || m_falla->first != operacion) return std::nullopt;
    return std::exchange(m_falla, std::nullopt)->second;
}

void ServidorIppPrueba::gotearEn(int operacion, Goteo goteo, int pausaMs, bool cadaVez) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_goteo = std::pair(operacion, goteo);
    m_pausaGoteoMs = pausaMs;
    m_goteoCadaVez = cadaVez;
}

std::optional<ServidorIppPrueba::Goteo> ServidorIppPrueba::goteoEn(int operacion) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    if (!m_goteo || m_goteo->first != operacion) return std::nullopt;
    // Raised again here because responder() lowers it. The flag is shared, so lowering it ends all
    // trickles under way.
    m_goteando = true;
    const Goteo goteo = m_goteo->second;
    if (!m_goteoCadaVez) m_goteo.reset();
    return goteo;
}

// Waits the pause between two bytes; false once it is to stop.
bool ServidorIppPrueba::sigueGoteando() {
    std::unique_lock<std::mutex> cierre(m_mutex);
    const auto pausa = std::chrono::milliseconds(m_pausaGoteoMs);
    // The predicate cuts the pause short when responder() or the destructor signals; a pause that
    // runs out leaves both flags as they were and the trickle goes on.
    m_cambio.wait_for(cierre, pausa, [this] { return !m_goteando || m_terminando; });
    return m_goteando && !m_terminando;
}

void ServidorIppPrueba::demorarRespuestas(int ms, bool enMedio) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_demoraMs = ms;
    m_demoraEnMedio = enMedio;
}

std::pair<int, int> ServidorIppPrueba::demoras() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    // One delay in one of two places: 50 ms gives (50, 0), or (0, 50) with enMedio.
    return m_demoraEnMedio ? std::pair(0, m_demoraMs) : std::pair(m_demoraMs, 0);
}

void ServidorIppPrueba::cerrarTrasResponder() {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_cierra = true;
}

bool ServidorIppPrueba::cierraTrasResponder() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return m_cierra;
}

void ServidorIppPrueba::pedirCredenciales() {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_pideCredenciales = true;
}

int ServidorIppPrueba::sinCredenciales() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return m_sinCredenciales;
}

// Looks only at whether credentials came, not at whom they name.
bool ServidorIppPrueba::rechazaSinCredenciales(bool conCredenciales) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    if (!m_pideCredenciales || conCredenciales) return false;
    ++m_sinCredenciales;
    return true;
}

// A running total: closed connections still count, the one the destructor makes to wake the
// acceptor does not.
int ServidorIppPrueba::conexiones() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return m_aceptadas;
}

void ServidorIppPrueba::documentoSinEstado() {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_documentoSinEstado = true;
}

void ServidorIppPrueba::noRetener() {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_noRetiene = true;
}

// With 0 bytes a fill goes back to the usual limit of 65536.
void ServidorIppPrueba::leerDespacio(int bytes, int pausaMs) {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    m_pieza = bytes;
    m_pausaMs = pausaMs;
}

void ServidorIppPrueba::responder() {
    {
        const std::lock_guard<std::mutex> cierre(m_mutex);
        m_callado = false;
        m_silencio.reset();
        m_goteando = false;
        // Only a repeating trickle is withdrawn; a one-time trickle that no request has taken yet
        // stays armed.
        if (m_goteoCadaVez) m_goteo.reset();
    }
    m_cambio.notify_all();
}

namespace {

// A list of its own, made under the lock: a copy that shared the server's would still be read while
// the server's threads change that one.
template <typename T>
QList<T> propia(const QList<T> &lista) {
    return QList<T>(lista.cbegin(), lista.cend());
}

}  // namespace

// A snapshot: what the server does afterwards does not show in it, so a test that waits for a
// change has to ask again.
QList<ServidorIppPrueba::Trabajo> ServidorIppPrueba::trabajos() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return propia(m_trabajos);
}

QStringList ServidorIppPrueba::operaciones() const {
    const std::lock_guard<std::mutex> cierre(m_mutex);
    return propia(m_operaciones);
}

}  // namespace testsupport
