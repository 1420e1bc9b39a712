#include "platform/printer/ServidorCups.h"

#include "platform/db/BoundedWait.h"
#include "platform/printer/RespuestaIpp.h"

#include <cups/cups.h>
#include <sys/ioctl.h>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace platform::printer::ServidorCups {

namespace {

using db::BoundedWait;

constexpr int kEstadoDetenida = 5;  // printer-state "stopped"
// How often the library hands a wait back to us, in seconds.
constexpr double kPasoEspera = 0.1;
// How long a server that went silent, or holds a job given up on, is given to show it answers.
constexpr int kSondeoMs = 1000;
// The document goes out in parts of this size: each part the connection takes is the server at work.
constexpr qsizetype kParteDocumento = 4096;

const char *const kAtributosCola[] = {"printer-name", "printer-state", "printer-is-accepting-jobs",
                                      "printer-state-message"};

int limiteServidor() {
    return BoundedWait::limitMs(BoundedWait::Kind::PrintServer);
}

// The wait of one call to the server. It bounds silence, not work: whenever the server shows it is
// taking what was sent (a part of the document taken by the connection, bytes it read off the
// connection since last asked), the bound counts again; one that says and takes nothing for the
// whole bound is not waited for.
class Espera {
public:
    explicit Espera(int limiteMs = limiteServidor()) { m_espera.start(limiteMs); }
    // At least 1 ms: a connection attempt given 0 would wait with no bound.
    int restanteMs() const { return std::max(1, m_espera.remainingMs()); }
    bool seguir(http_t *http) {
        notarLectura(http);
        return m_espera.again();
    }
    void avanzo() { m_espera.renew(); }
    bool vencida() const { return m_espera.expired(); }

private:
    // What the server has still to read of what was sent: it shrinks while the server reads.
    void notarLectura(http_t *http) {
        int pendiente = 0;
        if (!http || ::ioctl(httpGetFd(http), TIOCOUTQ, &pendiente) != 0) return;
        if (pendiente < m_pendiente) avanzo();
        m_pendiente = pendiente;
    }

    BoundedWait m_espera{BoundedWait::Kind::PrintServer};
    int m_pendiente = 0;
};

QString textoServidor() {
    return QString::fromUtf8(cupsServer());
}

QString noAlcanzado() {
    return QStringLiteral("no se pudo conectar con el servidor de impresión (") + textoServidor() +
           QLatin1Char(')');
}

QString noResponde() {
    return QStringLiteral("el servidor de impresión no respondió en ") +
           QString::number((limiteServidor() + 999) / 1000) + QStringLiteral(" segundos");
}

int seguirEsperando(http_t *http, void *espera) {
    return static_cast<Espera *>(espera)->seguir(http) ? 1 : 0;
}

struct CerrarHttp {
    void operator()(http_t *http) const { httpClose(http); }
};
struct BorrarIpp {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, CerrarHttp>;
using Ipp = std::unique_ptr<ipp_t, BorrarIpp>;

// What this thread knows of each server it printed on. A server that let a call wait out its bound
// is silent until a short question shows it answers again: every call first asks that question
// (never for a fixed time only, so a clerk who lingers in the print dialog is not made to wait the
// whole bound a second time). A job the program gave up on, whose document the server did not
// confirm, is cancelled by that question: it must not print later unmarked.
struct Abandonado {
    QByteArray cola;
    int trabajo = 0;
};
struct Conocido {
    bool silencioso = false;
    std::vector<Abandonado> abandonados;
};
thread_local std::map<QByteArray, Conocido> t_servidores;

Conocido &conocido() {
    return t_servidores[QByteArray(cupsServer())];
}

// Remembers a call that waited out its bound; one that did not shows the server answers.
void anotarEspera(const Espera &espera) {
    conocido().silencioso = espera.vencida();
}

Http abrir(Espera &espera) {
    Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           espera.restanteMs(), nullptr));
    if (http) httpSetTimeout(http.get(), kPasoEspera, seguirEsperando, &espera);
    return http;
}

QByteArray uriCola(const QByteArray &cola) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", cola.constData());
    return uri;
}

// Cancels a job the program gave up on; whatever the server answers (cancelled, already gone) ends
// the matter. False when it did not answer.
bool cancelar(http_t *http, const Abandonado &abandonado) {
    ipp_t *pedido = ippNewRequest(IPP_OP_CANCEL_JOB);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 uriCola(abandonado.cola).constData());
    ippAddInteger(pedido, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", abandonado.trabajo);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    const Ipp respuesta(cupsDoRequest(http, pedido, "/jobs/"));
    return respuesta != nullptr;
}

// The short question asked of a server that went silent or holds jobs given up on: those jobs'
// cancellations, or else its default queue. False only when it stayed silent (a server that
// refuses the connection at once is not silent: the call itself then tells it).
bool sondear() {
    Espera sondeo(std::min(kSondeoMs, limiteServidor()));
    if (const Http http = abrir(sondeo)) {
        std::vector<Abandonado> &abandonados = conocido().abandonados;
        if (abandonados.empty()) {
            const Ipp respuesta(cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
        }
        while (!abandonados.empty() && cancelar(http.get(), abandonados.front())) {
            abandonados.erase(abandonados.begin());
            sondeo.avanzo();
        }
    }
    anotarEspera(sondeo);
    return !sondeo.vencida();
}

// A connection of its own for each call, so the wait of one never carries over to the next; null
// when the server cannot be reached, with the reason.
Http conectar(Espera &espera, QString &motivo) {
    const Conocido &servidor = conocido();
    if ((servidor.silencioso || !servidor.abandonados.empty()) && !sondear()) {
        motivo = noResponde();
        return nullptr;
    }
    Http http = abrir(espera);
    if (!http) {
        anotarEspera(espera);
        motivo = espera.vencida() ? noResponde() : noAlcanzado();
    }
    return http;
}

// The failure of a request as the clerk reads it.
QString motivoDeFalla(const Espera &espera) {
    anotarEspera(espera);
    if (espera.vencida()) return noResponde();
    const ipp_status_t estado = cupsLastError();
    // A call cut short with no answer of the server's own.
    if (RespuestaIpp::exitosa(estado)) return noAlcanzado();
    return RespuestaIpp::motivo(estado, QString::fromUtf8(cupsLastErrorString()));
}

Cola leerCola(ipp_t *respuesta, ipp_attribute_t *&atributo) {
    Cola cola;
    for (; atributo && ippGetName(atributo); atributo = ippNextAttribute(respuesta)) {
        const QByteArray nombre = ippGetName(atributo);
        if (nombre == "printer-name")
            cola.nombre = QString::fromUtf8(ippGetString(atributo, 0, nullptr));
        else if (nombre == "printer-state")
            cola.detenida = ippGetInteger(atributo, 0) == kEstadoDetenida;
        else if (nombre == "printer-is-accepting-jobs")
            cola.aceptaTrabajos = ippGetBoolean(atributo, 0) != 0;
        else if (nombre == "printer-state-message")
            cola.mensaje = QString::fromUtf8(ippGetString(atributo, 0, nullptr)).trimmed();
    }
    return cola;
}

ipp_t *pedidoConAtributos(ipp_op_t operacion) {
    ipp_t *pedido = ippNewRequest(operacion);
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kAtributosCola)), nullptr, kAtributosCola);
    return pedido;
}

bool respuestaValida(ipp_t *respuesta) {
    return respuesta && RespuestaIpp::exitosa(ippGetStatusCode(respuesta));
}

// The queue's state, or why it takes no job.
QString motivoDeCola(http_t *http, const Espera &espera, const QByteArray &cola) {
    ipp_t *pedido = pedidoConAtributos(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uriCola(cola).constData());
    const Ipp respuesta(cupsDoRequest(http, pedido, "/"));
    if (!respuestaValida(respuesta.get())) return motivoDeFalla(espera);
    ipp_attribute_t *atributo = ippFirstAttribute(respuesta.get());
    while (atributo && ippGetGroupTag(atributo) != IPP_TAG_PRINTER)
        atributo = ippNextAttribute(respuesta.get());
    const Cola estado = leerCola(respuesta.get(), atributo);
    if (estado.detenida) return RespuestaIpp::detenida(estado.mensaje);
    if (!estado.aceptaTrabajos) return RespuestaIpp::noAceptaTrabajos(estado.mensaje);
    return {};
}

// Creates the job, with the copies made by the server: its id, 0 when the server made none. One
// request of its own: the library's way first reads the queue's whole description again.
int crearTrabajo(http_t *http, const QByteArray &cola, const QByteArray &titulo, int copias) {
    cups_option_t *opciones = nullptr;
    int cuantas = cupsAddOption("copies", QByteArray::number(std::max(1, copias)).constData(), 0, &opciones);
    // The page goes out as laid out, from the corner of the sheet, as in the PDF.
    cuantas = cupsAddOption("print-scaling", "none", cuantas, &opciones);
    ipp_t *pedido = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uriCola(cola).constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, titulo.constData());
    cupsEncodeOptions2(pedido, cuantas, opciones, IPP_TAG_JOB);
    cupsFreeOptions(cuantas, opciones);
    const Ipp respuesta(cupsDoRequest(http, pedido, ("/printers/" + cola).constData()));
    if (!respuestaValida(respuesta.get())) return 0;
    ipp_attribute_t *id = ippFindAttribute(respuesta.get(), "job-id", IPP_TAG_INTEGER);
    return id ? ippGetInteger(id, 0) : 0;
}

// Sends the job's document and reads the server's answer to it: empty when the server confirmed it,
// else why not. Whatever the library returns, only that answer, with success, is a printed job.
QString enviarDocumento(http_t *http, Espera &espera, const QByteArray &cola, int trabajo,
                        const QByteArray &titulo, const QByteArray &pdf) {
    http_status_t estado =
        cupsStartDocument(http, cola.constData(), trabajo, titulo.constData(), CUPS_FORMAT_PDF, 1);
    for (qsizetype hecho = 0; estado == HTTP_STATUS_CONTINUE && hecho < pdf.size();
         hecho += kParteDocumento) {
        const auto parte = static_cast<size_t>(std::min(kParteDocumento, pdf.size() - hecho));
        estado = cupsWriteRequestData(http, pdf.constData() + hecho, parte);
        if (estado == HTTP_STATUS_CONTINUE) espera.avanzo();
    }
    // A connection that failed has no answer to read; one the server answered early has its reason.
    if (estado == HTTP_STATUS_ERROR) return motivoDeFalla(espera);
    const Ipp respuesta(cupsGetResponse(http, ("/printers/" + cola).constData()));
    if (!respuesta) return motivoDeFalla(espera);
    anotarEspera(espera);
    if (estado != HTTP_STATUS_CONTINUE || !RespuestaIpp::exitosa(ippGetStatusCode(respuesta.get()))) {
        ipp_attribute_t *texto = ippFindAttribute(respuesta.get(), "status-message", IPP_TAG_TEXT);
        return RespuestaIpp::motivo(ippGetStatusCode(respuesta.get()),
                                    texto ? QString::fromUtf8(ippGetString(texto, 0, nullptr)) : QString());
    }
    return {};
}

// A job whose document the server did not confirm is cancelled: at once when the server is
// answering, else by the question asked before the next call.
void abandonar(const QByteArray &cola, int trabajo) {
    conocido().abandonados.push_back({cola, trabajo});
    if (!conocido().silencioso) sondear();
}

}  // namespace

ColaRechazada::ColaRechazada(QString cola, QString motivo)
    : VbError(kErrorImpresora, QStringLiteral("No se pudo imprimir en la impresora '") + cola +
                                   QStringLiteral("': ") + motivo + '.'),
      m_cola(std::move(cola)),
      m_motivo(std::move(motivo)) {}

Listado listar() {
    Listado listado;
    listado.servidor = textoServidor();
    Espera espera;
    const Http http = conectar(espera, listado.motivo);
    if (!http) return listado;
    const Ipp respuesta(cupsDoRequest(http.get(), pedidoConAtributos(IPP_OP_CUPS_GET_PRINTERS), "/"));
    // A server without queues answers "not found".
    if (!respuesta || (!respuestaValida(respuesta.get()) &&
                       ippGetStatusCode(respuesta.get()) != IPP_STATUS_ERROR_NOT_FOUND)) {
        listado.motivo = motivoDeFalla(espera);
        return listado;
    }
    listado.alcanzado = true;
    espera.avanzo();
    for (ipp_attribute_t *a = ippFirstAttribute(respuesta.get()); a; a = ippNextAttribute(respuesta.get())) {
        if (ippGetGroupTag(a) != IPP_TAG_PRINTER) continue;
        const Cola cola = leerCola(respuesta.get(), a);
        if (!cola.nombre.isEmpty()) listado.colas << cola;
        if (!a) break;
    }
    const Ipp predeterminada(cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    if (respuestaValida(predeterminada.get()))
        if (ipp_attribute_t *a = ippFindAttribute(predeterminada.get(), "printer-name", IPP_TAG_NAME))
            listado.predeterminada = QString::fromUtf8(ippGetString(a, 0, nullptr));
    return listado;
}

int enviar(const QString &cola, const QString &titulo, const QByteArray &pdf, int copias) {
    Espera espera;
    QString sinServidor;
    const Http http = conectar(espera, sinServidor);
    if (!http) throw ColaRechazada(cola, sinServidor);
    const QByteArray nombre = cola.toUtf8();
    const QString motivo = motivoDeCola(http.get(), espera, nombre);
    if (!motivo.isEmpty()) throw ColaRechazada(cola, motivo);
    // Each answer is the server at work: the next request has the whole bound again.
    espera.avanzo();

    const QByteArray tituloUtf8 = titulo.toUtf8();
    const int trabajo = crearTrabajo(http.get(), nombre, tituloUtf8, copias);
    if (trabajo <= 0) throw ColaRechazada(cola, motivoDeFalla(espera));
    espera.avanzo();
    const QString falla = enviarDocumento(http.get(), espera, nombre, trabajo, tituloUtf8, pdf);
    if (!falla.isEmpty()) {
        abandonar(nombre, trabajo);
        throw ColaRechazada(cola, falla);
    }
    return trabajo;
}

SinServidor::SinServidor() : m_servidor(cupsServer()) {
    // A socket path that cannot exist: the connection is refused before anything is sent.
    cupsSetServer("/nonexistent/tramvale-sin-servidor-de-impresion");
}

SinServidor::~SinServidor() {
    cupsSetServer(m_servidor.constData());
}

}  // namespace platform::printer::ServidorCups
