#include "platform/printer/ConexionCups.h"

#include "platform/printer/RespuestaIpp.h"

#include <sys/ioctl.h>
#include <algorithm>
#include <cstring>

namespace platform::printer::ConexionCups {

namespace {

using db::BoundedWait;

// How often the library hands a wait back to us, in seconds.
constexpr double kPasoEspera = 0.1;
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

// Why no answer came: the bound ran out, or the connection failed.
void sinRespuesta(Respuesta &r, http_t *http, const Espera &espera) {
    r.ipp.reset();
    r.vencida = espera.vencida();
    r.motivo = r.vencida ? noResponde(espera.limiteMs()) : conexionCortada(http);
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
    // A connection the server closed is made again at once; one that fails the request's first
    // line (closed by the server while idle) once more.
    bool rehacer = !http || hayQueReconectar(http.get());
    for (int intento = 0;; ++intento) {
        if (rehacer && !reconectar(servidor, http, espera, r.motivo)) {
            r.vencida = espera.vencida();
            return r;
        }
        if (escribirPedido(http.get(), pedido, recurso, documento.size())) break;
        if (intento > 0 || espera.vencida()) {
            sinRespuesta(r, http.get(), espera);
            return r;
        }
        rehacer = true;
    }
    // A server that answers before it took the whole document says why in that answer.
    const bool todo = escribirDocumento(http.get(), espera, documento);
    if (todo && httpFlushWrite(http.get()) < 0) {
        sinRespuesta(r, http.get(), espera);
        return r;
    }
    r.enviado = todo;
    http_status_t estado;
    // A server's "100 Continue" comes before its answer.
    while ((estado = httpUpdate(http.get())) == HTTP_STATUS_CONTINUE &&
           httpGetState(http.get()) != HTTP_STATE_WAITING && !espera.vencida()) {
    }
    if (estado == HTTP_STATUS_ERROR || estado == HTTP_STATUS_CONTINUE) {
        sinRespuesta(r, http.get(), espera);
        return r;
    }
    if (estado != HTTP_STATUS_OK) {
        httpFlush(http.get());
        r.http = int(estado);
        r.motivo = respuestaHttp(estado);
        return r;
    }
    r.ipp.reset(ippNew());
    ipp_state_t lectura;
    while ((lectura = ippRead(http.get(), r.ipp.get())) != IPP_STATE_DATA) {
        if (lectura == IPP_STATE_ERROR) {
            sinRespuesta(r, http.get(), espera);
            return r;
        }
    }
    espera.avanzo();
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
    if (conTope)
        m_espera.start(limiteMs, {}, BoundedWait::Clock::now() + std::chrono::milliseconds(limiteMs));
    else
        m_espera.start(limiteMs);
}

bool Espera::seguir(http_t *http) {
    notarLectura(http);
    return m_espera.again();
}

// What the server has still to read of what was sent: it shrinks while the server reads.
void Espera::notarLectura(http_t *http) {
    int pendiente = 0;
    if (!http || ::ioctl(httpGetFd(http), TIOCOUTQ, &pendiente) != 0) return;
    if (pendiente < m_pendiente) avanzo();
    m_pendiente = pendiente;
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
    Http http(httpConnect2(servidor.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           espera.restanteMs(), nullptr));
    if (!http) {
        motivo = espera.vencida() ? noResponde(espera.limiteMs()) : noAlcanzado(servidor);
        return nullptr;
    }
    httpSetTimeout(http.get(), kPasoEspera, seguirEsperando, &espera);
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
