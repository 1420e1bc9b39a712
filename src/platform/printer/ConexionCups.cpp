#include "platform/printer/ConexionCups.h"

#include "platform/printer/DireccionServidor.h"
#include "platform/printer/RespuestaIpp.h"

#include <sys/ioctl.h>
#include <algorithm>
#include <climits>
#include <cstring>

namespace platform::printer::ConexionCups {

namespace {

using db::BoundedWait;

// How often, at most, the library hands a wait back to us.
constexpr std::chrono::milliseconds kPasoEspera{100};
// The document goes out in parts of this size: each part the connection takes is the server at work.
constexpr qsizetype kParteDocumento = 4096;

int seguirEsperando(http_t *http, void *espera) {
    return static_cast<Espera *>(espera)->seguir(http) ? 1 : 0;
}

// The server said it closes the connection after its answer, or the connection broke: the next
// request needs a new one, which the library would make with a wait of its own.
bool hayQueReconectar(http_t *http) {
    if (httpGetFd(http) < 0) return true;
    const http_status_t estado = httpGetStatus(http);
    if (estado == HTTP_STATUS_ERROR || estado >= HTTP_STATUS_BAD_REQUEST) return true;
    const char *conexion = httpGetField(http, HTTP_FIELD_CONNECTION);
    return conexion && qstricmp(conexion, "close") == 0;
}

QString conexionCortada(http_t *http) {
    const int error = http ? httpError(http) : 0;
    QString texto = QStringLiteral("se cortó la conexión con el servidor de impresión");
    if (error != 0)
        texto += QStringLiteral(" (") + QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')');
    return texto;
}

QString respuestaHttp(http_status_t estado) {
    return QStringLiteral("el servidor de impresión contestó HTTP ") + QString::number(int(estado)) +
           QStringLiteral(" (") + QString::fromUtf8(httpStatus(estado)) + QLatin1Char(')');
}

// Why no answer came: the bound ran out, or the connection failed. The exchange ends there, and
// its connection goes: the library would make it again with a wait of its own.
void sinRespuesta(Respuesta &r, Http &http, Espera &espera) {
    r.ipp.reset();
    r.vencida = espera.vencida();
    r.motivo = r.vencida ? noResponde(espera.limiteMs()) : conexionCortada(http.get());
    espera.terminar(false);
    http.reset();
}

// The answer's IPP message, read through the connection's own reads, which hand every silence to
// the wait (the library's reader of a message counts one silence of a tenth of a second as the end).
ssize_t leerRespuesta(void *http, ipp_uchar_t *destino, size_t largo) {
    size_t leido = 0;
    while (leido < largo) {
        const ssize_t n =
            httpRead2(static_cast<http_t *>(http), reinterpret_cast<char *>(destino) + leido, largo - leido);
        if (n <= 0) return leido > 0 ? ssize_t(leido) : -1;
        leido += size_t(n);
    }
    return ssize_t(leido);
}

// Writes the request's first line, fields and IPP message; false when the connection failed.
bool escribirPedido(http_t *http, ipp_t *pedido, const QByteArray &recurso, qsizetype documento) {
    httpClearFields(http);
    if (const char *autorizacion = httpGetAuthString(http))
        httpSetField(http, HTTP_FIELD_AUTHORIZATION, autorizacion);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(http, ippLength(pedido) + size_t(documento));
    if (httpPost(http, recurso.constData()) != 0) return false;
    ippSetState(pedido, IPP_STATE_IDLE);
    ipp_state_t estado;
    while ((estado = ippWrite(http, pedido)) != IPP_STATE_DATA)
        if (estado == IPP_STATE_ERROR) return false;
    return true;
}

// The document in parts; each part taken is the server at work. False when the connection failed
// or the server answered before taking it all.
bool escribirDocumento(http_t *http, Espera &espera, const QByteArray &documento) {
    for (qsizetype hecho = 0; hecho < documento.size(); hecho += kParteDocumento) {
        const auto parte = size_t(std::min(kParteDocumento, documento.size() - hecho));
        if (httpWrite2(http, documento.constData() + hecho, parte) < 0) return false;
        espera.avanzo();
    }
    return true;
}

// A new connection in place of `http`; the credentials the server asked for on the old one go with
// it (after a 401 the old one is dropped, and the request is sent again on the new one).
bool reconectar(const QByteArray &servidor, Http &http, Espera &espera, QString &motivo) {
    const char *dadas = http ? httpGetAuthString(http.get()) : nullptr;
    const QByteArray credenciales = dadas ? QByteArray(dadas) : QByteArray();
    http.reset();
    http = abrir(servidor, espera, motivo);
    if (!http) return false;
    if (!credenciales.isEmpty()) {
        const qsizetype espacio = credenciales.indexOf(' ');
        const QByteArray esquema = espacio < 0 ? credenciales : credenciales.left(espacio);
        const QByteArray datos = espacio < 0 ? QByteArray() : credenciales.mid(espacio + 1);
        httpSetAuthString(http.get(), esquema.constData(), datos.isEmpty() ? nullptr : datos.constData());
    }
    return true;
}

// One try of pedir().
Respuesta pedirUnaVez(const QByteArray &servidor, Http &http, Espera &espera, ipp_t *pedido,
                      const QByteArray &recurso, const QByteArray &documento) {
    Respuesta r;
    espera.empezar();
    if (espera.vencida()) {
        sinRespuesta(r, http, espera);
        return r;
    }
    if (!documento.isEmpty()) espera.conDocumento();
    // A connection the server closed is made again at once; one that fails the request's first
    // line (closed by the server while idle) once more.
    bool rehacer = !http || hayQueReconectar(http.get());
    for (int intento = 0;; ++intento) {
        if (rehacer && !reconectar(servidor, http, espera, r.motivo)) {
            r.vencida = espera.vencida();
            espera.terminar(false);
            return r;
        }
        espera.vigilar(http.get());
        if (escribirPedido(http.get(), pedido, recurso, documento.size())) break;
        if (intento > 0 || espera.vencida()) {
            sinRespuesta(r, http, espera);
            return r;
        }
        rehacer = true;
    }
    // A server that answers before it took the whole document says why in that answer.
    const bool todo = escribirDocumento(http.get(), espera, documento);
    if (todo && httpFlushWrite(http.get()) < 0) {
        sinRespuesta(r, http, espera);
        return r;
    }
    r.enviado = todo;
    http_status_t estado;
    // A server's "100 Continue" comes before its answer.
    while ((estado = httpUpdate(http.get())) == HTTP_STATUS_CONTINUE &&
           httpGetState(http.get()) != HTTP_STATE_WAITING && !espera.vencida()) {
    }
    if (estado == HTTP_STATUS_ERROR || estado == HTTP_STATUS_CONTINUE) {
        sinRespuesta(r, http, espera);
        return r;
    }
    if (estado != HTTP_STATUS_OK) {
        httpFlush(http.get());
        espera.terminar(true);
        r.http = int(estado);
        r.motivo = respuestaHttp(estado);
        return r;
    }
    r.ipp.reset(ippNew());
    ipp_state_t lectura;
    while ((lectura = ippReadIO(http.get(), leerRespuesta, 1, nullptr, r.ipp.get())) != IPP_STATE_DATA) {
        if (lectura == IPP_STATE_ERROR) {
            sinRespuesta(r, http, espera);
            return r;
        }
    }
    espera.terminar(true);
    if (!RespuestaIpp::exitosa(r.estado())) {
        ipp_attribute_t *texto = ippFindAttribute(r.ipp.get(), "status-message", IPP_TAG_TEXT);
        r.motivo = RespuestaIpp::motivo(
            r.estado(), texto ? QString::fromUtf8(ippGetString(texto, 0, nullptr)) : QString());
    } else if (!todo) {
        r.motivo = conexionCortada(http.get());
    }
    return r;
}

}  // namespace

int limiteServidor() {
    return BoundedWait::limitMs(BoundedWait::Kind::PrintServer);
}

Espera::Espera(int limiteMs, bool conTope) : m_limiteMs(limiteMs) {
    if (conTope) m_tope = Clock::now() + std::chrono::milliseconds(limiteMs);
    empezar();
}

Espera::~Espera() {
    terminar(false);
}

int Espera::restanteMs() {
    empezar();
    return m_espera && !cortada() ? m_espera->remainingMs() : 0;
}

bool Espera::vencida() const {
    return m_vencida || cortada() || (m_espera && (m_espera->expired() || m_plazo->cortado()));
}

void Espera::empezar() {
    if (m_espera || m_vencida || cortada()) return;
    m_espera.emplace(db::BoundedWait::Kind::PrintServer);
    m_espera->start(m_limiteMs, {}, m_tope);
    m_techo = m_espera->deadline();
    m_documento = false;
    m_plazo->fijar(m_espera->deadline());
}

void Espera::conDocumento() {
    empezar();
    if (!m_espera) return;
    m_documento = true;
    m_techo = m_espera->deadline() + std::chrono::milliseconds(m_limiteMs) * (kLimitesPorDocumento - 1);
    if (m_tope) m_techo = std::min(m_techo, *m_tope);
}

void Espera::avanzo() {
    if (!m_espera || !m_documento) return;
    m_espera->renew(m_techo);
    m_plazo->mover(m_espera->deadline());
}

void Espera::terminar(bool contestada) {
    if (!m_espera) return;
    m_respondio = m_respondio || contestada;
    const bool vencio = !contestada && (m_espera->expired() || m_plazo->cortado());
    m_vencida = m_vencida || vencio;
    // The watchdog slept until the deadline, and its cut came as late as its thread was let run:
    // no time of this wait's own.
    if (m_plazo->cortado() && !cortada()) {
        m_espera->noteStep(m_plazo->pedido());
        m_espera->excuse(m_plazo->demora());
    }
    using Ending = db::BoundedWait::Ending;
    m_espera->finish(contestada ? Ending::Answer : vencio ? Ending::Deadline : Ending::Other);
    m_plazo->fijar(Clock::time_point::max());
    m_plazo->vigilar(-1);
    m_espera.reset();
}

std::chrono::milliseconds Espera::paso(std::chrono::milliseconds maximo) {
    empezar();
    if (!m_espera || cortada()) return std::chrono::milliseconds(0);
    return m_espera->step(maximo);
}

void Espera::vigilar(http_t *http) {
    m_pendiente = 0;
    m_plazo->vigilar(http ? httpGetFd(http) : -1);
    if (!http) return;
    const std::chrono::milliseconds espera = paso(kPasoEspera);
    if (espera.count() > 0) httpSetTimeout(http, double(espera.count()) / 1000.0, seguirEsperando, this);
}

bool Espera::seguir(http_t *http) {
    notarLectura(http);
    if (!m_espera || cortada() || !m_espera->again()) return false;
    const std::chrono::milliseconds espera = m_espera->step(kPasoEspera);
    if (espera.count() == 0) return false;
    // The next wait of the library never ends past the deadline.
    httpSetTimeout(http, double(espera.count()) / 1000.0, seguirEsperando, this);
    return true;
}

// What the server has still to read of what was sent: it shrinks while the server reads.
void Espera::notarLectura(http_t *http) {
    int pendiente = 0;
    if (!http || ::ioctl(httpGetFd(http), TIOCOUTQ, &pendiente) != 0) return;
    if (pendiente < m_pendiente) avanzo();
    m_pendiente = pendiente;
}

void cortar(const std::shared_ptr<VigiaConexiones::Plazo> &plazo) {
    plazo->cortar();
    DireccionServidor::despertar();
}

QString textoServidor(const QByteArray &servidor) {
    return QString::fromUtf8(servidor);
}

QString noAlcanzado(const QByteArray &servidor) {
    return QStringLiteral("no se pudo conectar con el servidor de impresión (") + textoServidor(servidor) +
           QLatin1Char(')');
}

QString noResponde(int limiteMs) {
    return QStringLiteral("el servidor de impresión no respondió en ") +
           QString::number((limiteMs + 999) / 1000) + QStringLiteral(" segundos");
}

Http abrir(const QByteArray &servidor, Espera &espera, QString &motivo) {
    // The port this thread's library names for its own server; another thread's (the background's)
    // is the one its name was last looked up on.
    const int puerto = servidor == QByteArray(cupsServer()) ? ippPort() : 0;
    Http http;
    if (http_addrlist_t *direcciones = DireccionServidor::buscar(servidor, puerto, espera)) {
        // 0 would make no connection at all: nothing is tried once the wait ran out.
        const int ms = int(espera.paso(std::chrono::milliseconds(INT_MAX)).count());
        if (ms > 0)
            http.reset(httpConnect2(servidor.constData(), puerto > 0 ? puerto : ippPort(), direcciones,
                                    AF_UNSPEC, cupsEncryption(), 1, ms, nullptr));
        httpAddrFreeList(direcciones);
    }
    if (!http) {
        motivo = espera.vencida() ? noResponde(espera.limiteMs()) : noAlcanzado(servidor);
        espera.terminar(false);
        return nullptr;
    }
    espera.vigilar(http.get());
    return http;
}

QByteArray uriCola(const QByteArray &cola) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", cola.constData());
    return uri;
}

ipp_t *pedidoDeCola(ipp_op_t operacion, const QByteArray &cola) {
    ipp_t *pedido = ippNewRequest(operacion);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uriCola(cola).constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return pedido;
}

ipp_t *pedidoDeTrabajo(ipp_op_t operacion, const QByteArray &cola, int trabajo) {
    ipp_t *pedido = ippNewRequest(operacion);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uriCola(cola).constData());
    ippAddInteger(pedido, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", trabajo);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    return pedido;
}

Respuesta pedir(const QByteArray &servidor, Http &http, Espera &espera, ipp_t *pedido,
                const QByteArray &recurso, const QByteArray &documento) {
    const Ipp propio(pedido);
    // A password is never asked on the terminal the program may have been started from: with
    // none, the server's 401 is what the clerk is told.
    cupsSetPasswordCB2(
        [](const char *, http_t *, const char *, const char *, void *) -> const char * { return nullptr; },
        nullptr);
    // A server that asks who is asking is answered as the library would (the local certificate),
    // once, and the request sent again.
    for (bool autenticado = false;; autenticado = true) {
        Respuesta r = pedirUnaVez(servidor, http, espera, pedido, recurso, documento);
        if (autenticado || r.http != HTTP_STATUS_UNAUTHORIZED ||
            cupsDoAuthentication(http.get(), "POST", recurso.constData()) != 0)
            return r;
    }
}

Respuesta pedirEstado(const QByteArray &servidor, Http &http, Espera &espera, const QByteArray &cola,
                      int trabajo) {
    static const char *const kAtributos[] = {"job-state", "job-state-reasons"};
    ipp_t *pedido = pedidoDeTrabajo(IPP_OP_GET_JOB_ATTRIBUTES, cola, trabajo);
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kAtributos)), nullptr, kAtributos);
    return pedir(servidor, http, espera, pedido, "/jobs/");
}

int estadoEn(const Respuesta &respuesta) {
    ipp_attribute_t *estado =
        respuesta.exitosa() ? ippFindAttribute(respuesta.ipp.get(), "job-state", IPP_TAG_ENUM) : nullptr;
    return estado ? ippGetInteger(estado, 0) : 0;
}

}  // namespace platform::printer::ConexionCups
