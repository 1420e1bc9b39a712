#include "platform/printer/ServidorCups.h"

#include "platform/db/BoundedWait.h"
#include "platform/printer/RespuestaIpp.h"

#include <cups/cups.h>
#include <algorithm>
#include <chrono>
#include <memory>

namespace platform::printer::ServidorCups {

namespace {

using db::BoundedWait;

constexpr int kEstadoDetenida = 5;  // printer-state "stopped"
// How often the library hands a wait back to us, in seconds.
constexpr double kPasoEspera = 0.1;
// How long a server that went silent is given to show it answers again.
constexpr int kSondeoMs = 1000;

const char *const kAtributosCola[] = {"printer-name", "printer-state", "printer-is-accepting-jobs",
                                      "printer-state-message"};

// The wait of one call to the server: its whole bound, from now.
class Espera {
public:
    explicit Espera(int limiteMs = BoundedWait::limitMs(BoundedWait::Kind::PrintServer)) {
        m_espera.start(limiteMs);
    }
    // At least 1 ms: a connection attempt given 0 would wait with no bound.
    int restanteMs() const { return std::max(1, m_espera.remainingMs()); }
    bool seguir() { return m_espera.again(); }
    bool vencida() const { return m_espera.expired(); }

private:
    BoundedWait m_espera{BoundedWait::Kind::PrintServer};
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
           QString::number((BoundedWait::limitMs(BoundedWait::Kind::PrintServer) + 999) / 1000) +
           QStringLiteral(" segundos");
}

int seguirEsperando(http_t *, void *espera) {
    return static_cast<Espera *>(espera)->seguir() ? 1 : 0;
}

struct CerrarHttp {
    void operator()(http_t *http) const { httpClose(http); }
};
struct BorrarIpp {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, CerrarHttp>;
using Ipp = std::unique_ptr<ipp_t, BorrarIpp>;

// A server that let a call wait out its whole bound is taken as silent for a while: the calls that
// follow (the list of printers, then the job) first ask it briefly whether it answers again,
// instead of each waiting the bound; a server that is back is used at once.
constexpr auto kSilencio = std::chrono::seconds(10);
struct Silencio {
    QByteArray servidor;
    std::chrono::steady_clock::time_point hasta{};
};
thread_local Silencio t_silencio;

bool silencioso() {
    return t_silencio.servidor == cupsServer() && std::chrono::steady_clock::now() < t_silencio.hasta;
}

// Remembers a call that waited out its bound; one that did not shows the server answers.
void anotarEspera(const Espera &espera) {
    if (espera.vencida())
        t_silencio = {cupsServer(), std::chrono::steady_clock::now() + kSilencio};
    else
        t_silencio = {};
}

Http abrir(Espera &espera) {
    Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           espera.restanteMs(), nullptr));
    if (http) httpSetTimeout(http.get(), kPasoEspera, seguirEsperando, &espera);
    return http;
}

// Whether a server taken as silent answers a short question now (or refuses the connection at
// once, which the call itself then tells).
bool respondeDeNuevo() {
    Espera sondeo(std::min(kSondeoMs, BoundedWait::limitMs(BoundedWait::Kind::PrintServer)));
    if (const Http http = abrir(sondeo)) {
        const Ipp respuesta(cupsDoRequest(http.get(), ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    }
    anotarEspera(sondeo);
    return !sondeo.vencida();
}

// A connection of its own for each call, so the wait of one never carries over to the next; null
// when the server cannot be reached, with the reason.
Http conectar(Espera &espera, QString &motivo) {
    if (silencioso() && !respondeDeNuevo()) {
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
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", cola.constData());
    ipp_t *pedido = pedidoConAtributos(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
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

    cups_option_t *opciones = nullptr;
    int cuantas = cupsAddOption("copies", QByteArray::number(std::max(1, copias)).constData(), 0, &opciones);
    // The page goes out as laid out, from the corner of the sheet, as in the PDF.
    cuantas = cupsAddOption("print-scaling", "none", cuantas, &opciones);
    const QByteArray tituloUtf8 = titulo.toUtf8();
    const int trabajo =
        cupsCreateJob(http.get(), nombre.constData(), tituloUtf8.constData(), cuantas, opciones);
    cupsFreeOptions(cuantas, opciones);
    if (trabajo <= 0) throw ColaRechazada(cola, motivoDeFalla(espera));
    const bool enviado = cupsStartDocument(http.get(), nombre.constData(), trabajo, tituloUtf8.constData(),
                                           CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE &&
                         cupsWriteRequestData(http.get(), pdf.constData(), static_cast<size_t>(pdf.size())) ==
                             HTTP_STATUS_CONTINUE &&
                         RespuestaIpp::exitosa(cupsFinishDocument(http.get(), nombre.constData()));
    if (!enviado) {
        const QString falla = motivoDeFalla(espera);
        // Half a job must not print: it is taken back (bounded like the rest, on a fresh wait).
        Espera retiro;
        QString otraFalla;
        if (const Http otra = conectar(retiro, otraFalla))
            cupsCancelJob2(otra.get(), nombre.constData(), trabajo, 0);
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
