#include "platform/printer/ServidorCups.h"

#include "platform/printer/AvisoServidor.h"
#include "platform/printer/Cancelaciones.h"
#include "platform/printer/ConexionCups.h"
#include "platform/printer/EstadoTrabajo.h"
#include "platform/printer/RegistroRetenidos.h"
#include "platform/printer/RespuestaIpp.h"

#include <cups/cups.h>
#include <algorithm>
#include <cassert>
#include <map>
#include <optional>

namespace platform::printer::ServidorCups {

namespace {

using ConexionCups::Espera;
using ConexionCups::Http;
using ConexionCups::Respuesta;
using RegistroRetenidos::Retenido;

const char *const kAtributosCola[] = {"printer-name", "printer-state", "printer-is-accepting-jobs",
                                      "printer-state-message"};

thread_local Lote *t_lote = nullptr;

// The servers this thread found silent. A server that let a call wait out its bound is silent until
// a short question shows it answers again: every call first asks that question (never for a fixed
// time only, so a clerk who lingers in the print dialog is not made to wait the whole bound a second
// time), and it sends the cancels kept for that server, if any, before anything else.
thread_local std::map<QByteArray, bool> t_silenciosos;

QByteArray servidorActual() {
    return cupsServer();
}

// A call answered shows the server answers, even when its answer came as the bound ran out; one
// that waited out the bound with no answer marks it silent.
void notar(const QByteArray &servidor, const Respuesta &r) {
    if (r.ipp)
        t_silenciosos[servidor] = false;
    else if (r.vencida)
        t_silenciosos[servidor] = true;
}

QString noResponde() {
    return QStringLiteral("el servidor de impresión no responde");
}

// False only when the server stayed silent: it answered nothing within the short question's bound,
// not even one of the kept cancels it was sent first (one that answers them all slowly, filling the
// bound, is not silent; nor is one that refuses the connection at once: the call itself then tells
// it). The question is part of the call's wait and never outlasts it.
bool sondear(const QByteArray &servidor, Espera &llamada) {
    Espera sondeo(std::max(1, std::min(Cancelaciones::sondeoMs(), llamada.restanteMs())), true);
    QString motivo;
    Http http = ConexionCups::abrir(servidor, sondeo, motivo);
    if (http && Cancelaciones::hayPendientes(servidor))
        Cancelaciones::enviarPendientes(servidor, http, sondeo);
    else if (http)
        ConexionCups::pedir(servidor, http, sondeo, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    const bool callado = !sondeo.respondio() && sondeo.vencida();
    t_silenciosos[servidor] = callado;
    return !callado;
}

// A connection of its own for each call, so the wait of one never carries over to the next; null
// when the server cannot be reached, with the reason.
Http conectar(const QByteArray &servidor, Espera &espera, QString &motivo) {
    if ((t_silenciosos[servidor] || Cancelaciones::hayPendientes(servidor)) && !sondear(servidor, espera)) {
        motivo = noResponde();
        return nullptr;
    }
    Http http = ConexionCups::abrir(servidor, espera, motivo);
    if (!http) t_silenciosos[servidor] = espera.vencida();
    return http;
}

Cola leerCola(ipp_t *respuesta, ipp_attribute_t *&atributo) {
    Cola cola;
    for (; atributo && ippGetName(atributo); atributo = ippNextAttribute(respuesta)) {
        const QByteArray nombre = ippGetName(atributo);
        if (nombre == "printer-name")
            cola.nombre = QString::fromUtf8(ippGetString(atributo, 0, nullptr));
        else if (nombre == "printer-state")
            cola.detenida = ippGetInteger(atributo, 0) == IPP_PSTATE_STOPPED;
        else if (nombre == "printer-is-accepting-jobs")
            cola.aceptaTrabajos = ippGetBoolean(atributo, 0) != 0;
        else if (nombre == "printer-state-message")
            cola.mensaje = QString::fromUtf8(ippGetString(atributo, 0, nullptr)).trimmed();
    }
    return cola;
}

void pedirAtributos(ipp_t *pedido) {
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kAtributosCola)), nullptr, kAtributosCola);
}

// The queue's state, or why it takes no job.
QString motivoDeCola(const QByteArray &servidor, Http &http, Espera &espera, const QByteArray &cola) {
    ipp_t *pedido = ConexionCups::pedidoDeCola(IPP_OP_GET_PRINTER_ATTRIBUTES, cola);
    pedirAtributos(pedido);
    const Respuesta r = ConexionCups::pedir(servidor, http, espera, pedido, "/");
    notar(servidor, r);
    if (!r.exitosa()) return r.motivo;
    ipp_attribute_t *atributo = ippFirstAttribute(r.ipp.get());
    while (atributo && ippGetGroupTag(atributo) != IPP_TAG_PRINTER) atributo = ippNextAttribute(r.ipp.get());
    const Cola estado = leerCola(r.ipp.get(), atributo);
    if (estado.detenida) return RespuestaIpp::detenida(estado.mensaje);
    if (!estado.aceptaTrabajos) return RespuestaIpp::noAceptaTrabajos(estado.mensaje);
    return {};
}

// Creates the job held, with the copies made by the server: its id, 0 when the server made none
// (with why in `motivo`). One request of its own: the library's way first reads the queue's whole
// description again.
int crearTrabajo(const QByteArray &servidor, Http &http, Espera &espera, const QByteArray &cola,
                 const QByteArray &titulo, int copias, QString &motivo) {
    cups_option_t *opciones = nullptr;
    int cuantas = cupsAddOption("copies", QByteArray::number(std::max(1, copias)).constData(), 0, &opciones);
    // The page goes out as laid out, from the corner of the sheet, as in the PDF.
    cuantas = cupsAddOption("print-scaling", "none", cuantas, &opciones);
    // Nothing prints until every job of the voucher reached the server.
    cuantas = cupsAddOption("job-hold-until", "indefinite", cuantas, &opciones);
    ipp_t *pedido = ConexionCups::pedidoDeCola(IPP_OP_CREATE_JOB, cola);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, titulo.constData());
    cupsEncodeOptions2(pedido, cuantas, opciones, IPP_TAG_JOB);
    cupsFreeOptions(cuantas, opciones);
    const Respuesta r = ConexionCups::pedir(servidor, http, espera, pedido, "/printers/" + cola);
    notar(servidor, r);
    ipp_attribute_t *id = r.exitosa() ? ippFindAttribute(r.ipp.get(), "job-id", IPP_TAG_INTEGER) : nullptr;
    const int trabajo = id ? ippGetInteger(id, 0) : 0;
    if (trabajo > 0) return trabajo;
    if (!r.exitosa()) {
        motivo = r.motivo.isEmpty() ? RespuestaIpp::motivo(r.estado(), QString()) : r.motivo;
        return 0;
    }
    // It made a job it did not name: one that cannot be found to cancel. Made held and never given
    // its document, such a job never prints.
    motivo = QStringLiteral(
        "el servidor de impresión creó el trabajo sin decir su número (queda retenido y "
        "vacío: no se imprime)");
    AvisoServidor::decir(
        QStringLiteral("El servidor de impresión creó el trabajo '") + QString::fromUtf8(titulo) +
        QStringLiteral("' en la impresora '") + QString::fromUtf8(cola) +
        QStringLiteral("' sin decir su número: queda retenido y sin documento, y no se imprime."));
    return 0;
}

// The job's state as the server last told it (its answer to the document, else asked).
EstadoTrabajo::Estado estadoDelTrabajo(const QByteArray &servidor, Http &http, Espera &espera,
                                       const Respuesta &documento, const Lote::Trabajo &trabajo,
                                       QString &motivo) {
    EstadoTrabajo::Estado estado = EstadoTrabajo::en(documento);
    if (estado.valor != 0) return estado;
    const Respuesta r = ConexionCups::pedirEstado(servidor, http, espera, trabajo.cola, trabajo.id);
    notar(servidor, r);
    estado = EstadoTrabajo::en(r);
    if (estado.valor == 0)
        motivo = QStringLiteral("no se supo si el servidor de impresión retuvo el trabajo (") +
                 (r.motivo.isEmpty() ? QStringLiteral("no dijo su estado") : r.motivo) + QLatin1Char(')');
    return estado;
}

// "el trabajo 'F/V A-0001-00000122' de la impresora 'Oficina'".
QString nombrar(const Lote::Trabajo &t) {
    return QStringLiteral("el trabajo '") + t.titulo + QStringLiteral("' de la impresora '") +
           QString::fromUtf8(t.cola) + QLatin1Char('\'');
}

// Sends the job's document and reads the server's answer to it: empty when the server confirmed it
// and holds the job (or prints it as it came), else why not. Whatever the library returns, only that
// answer, with success, is a job sent.
QString enviarDocumento(const QByteArray &servidor, Http &http, Espera &espera, Lote::Trabajo &trabajo,
                        const QByteArray &pdf) {
    ipp_t *pedido = ConexionCups::pedidoDeTrabajo(IPP_OP_SEND_DOCUMENT, trabajo.cola, trabajo.id);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "document-name", nullptr,
                 trabajo.titulo.toUtf8().constData());
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddBoolean(pedido, IPP_TAG_OPERATION, "last-document", 1);
    const Respuesta r = ConexionCups::pedir(servidor, http, espera, pedido, "/printers/" + trabajo.cola, pdf);
    notar(servidor, r);
    if (!r.exitosa()) {
        // A server that does not hold jobs may be printing it: asked before it is cancelled.
        trabajo.documentoIncierto = r.enviado && Cancelaciones::sinRespuesta(r);
        return r.motivo;
    }
    QString incierto;
    const EstadoTrabajo::Estado estado = estadoDelTrabajo(servidor, http, espera, r, trabajo, incierto);
    // Not known is not "not held": the lote cancels it rather than count it printed.
    if (estado.valor == 0) return incierto;
    switch (estado.destino) {
        case EstadoTrabajo::Destino::Retenido:
            trabajo.confirmado = true;
            return {};
        case EstadoTrabajo::Destino::Imprime:
        case EstadoTrabajo::Destino::Detenido:
            // It prints as it came, as before jobs were held: nothing is left to release or cancel.
            trabajo.confirmado = true;
            trabajo.salida =
                estado.destino == EstadoTrabajo::Destino::Detenido ? Salida::Detenida : Salida::Impresa;
            RegistroRetenidos::quitar(servidor, trabajo.id);
            AvisoServidor::decir(QStringLiteral("El servidor de impresión no retuvo ") + nombrar(trabajo) +
                                 QStringLiteral(": se imprime sin esperar el resto de ") +
                                 (t_lote ? t_lote->descripcion() : trabajo.titulo) + QLatin1Char('.'));
            return {};
        case EstadoTrabajo::Destino::NoSale:
            // The server dropped it itself: nothing of it prints, nothing is left to cancel.
            trabajo.salida = Salida::Cancelada;
            RegistroRetenidos::quitar(servidor, trabajo.id);
            return EstadoTrabajo::motivo(estado);
        case EstadoTrabajo::Destino::Desconocido:
            break;
    }
    // A state not known may be anything: the lote cancels it.
    return EstadoTrabajo::motivo(estado);
}

// Why a job was given up whose record could not be written: "no se pudo anotar el trabajo en el
// registro de trabajos retenidos (no se pudo escribir el archivo …: …)".
QString sinAnotar(const QString &falla) {
    QString porque = falla.trimmed();
    while (porque.endsWith(QLatin1Char('.'))) porque.chop(1);
    if (!porque.isEmpty()) porque = QStringLiteral(" (") + porque.left(1).toLower() + porque.mid(1) + ')';
    return QStringLiteral("no se pudo anotar el trabajo en el registro de trabajos retenidos") + porque;
}

int enviarEn(Lote &lote, const QString &cola, const QString &titulo, const QByteArray &pdf, int copias) {
    const QByteArray servidor = servidorActual();
    Espera espera;
    QString motivo;
    Http http = conectar(servidor, espera, motivo);
    if (!http) throw ColaRechazada(cola, motivo);
    const QByteArray nombre = cola.toUtf8();
    motivo = motivoDeCola(servidor, http, espera, nombre);
    if (!motivo.isEmpty()) throw ColaRechazada(cola, motivo);

    const int id = crearTrabajo(servidor, http, espera, nombre, titulo.toUtf8(), copias, motivo);
    if (id <= 0) throw ColaRechazada(cola, motivo);
    QString falla;
    const bool anotado = RegistroRetenidos::anotar({servidor, nombre, id, titulo}, &falla);
    Lote::Trabajo &trabajo = lote.sumar({servidor, nombre, titulo, id});
    // A held job no record lists would be left held for good by a program that ended: given up before
    // its document goes, and the lote cancels it.
    if (!anotado) throw ColaRechazada(cola, sinAnotar(falla));
    motivo = enviarDocumento(servidor, http, espera, trabajo, pdf);
    // The lote cancels it: it must not print later, unmarked.
    if (!motivo.isEmpty()) throw ColaRechazada(cola, motivo);
    return id;
}

Retenido retenido(const Lote::Trabajo &t) {
    return {t.servidor, t.cola, t.id, t.titulo};
}

// After a release the server got and did not answer: its state once the server answers, asked on a
// new connection within the short wait of a question to a silent server; not known when it does not
// answer then either.
EstadoTrabajo::Estado estadoTrasLiberar(const Lote::Trabajo &t) {
    Espera espera(Cancelaciones::sondeoMs(), true);
    QString motivo;
    Http http = ConexionCups::abrir(t.servidor, espera, motivo);
    if (!http) return {};
    const Respuesta r = ConexionCups::pedirEstado(t.servidor, http, espera, t.cola, t.id);
    notar(t.servidor, r);
    if (Cancelaciones::sinRespuesta(r)) return {};
    return EstadoTrabajo::en(r);
}

// After a release the server answered: the job's state as that answer tells it, else asked once on
// the same connection. A job the server says it stopped went to its printer, not to paper.
EstadoTrabajo::Estado estadoLiberado(const Lote::Trabajo &t, const Respuesta &liberacion, Http &http,
                                     Espera &espera) {
    EstadoTrabajo::Estado estado = EstadoTrabajo::en(liberacion);
    if (estado.valor != 0 || !http) return estado;
    const Respuesta r = ConexionCups::pedirEstado(t.servidor, http, espera, t.cola, t.id);
    notar(t.servidor, r);
    if (!r.ipp) http.reset();
    return EstadoTrabajo::en(r);
}

}  // namespace

ColaRechazada::ColaRechazada(QString cola, QString motivo)
    : VbError(kErrorImpresora, QStringLiteral("No se pudo imprimir en la impresora '") + cola +
                                   QStringLiteral("': ") + motivo + '.'),
      m_cola(std::move(cola)),
      m_motivo(std::move(motivo)) {}

LiberacionParcial::LiberacionParcial(int liberados, int total, QString causa, bool incierta)
    : VbError(kErrorImpresora,
              incierta ? QStringLiteral("Se imprimieron %1 de %2 trabajos. ").arg(liberados).arg(total) +
                             LiberacionSinContestar(QStringLiteral("el trabajo %1").arg(liberados + 1), causa)
                       : QStringLiteral("Se imprimieron %1 de %2 trabajos; los demás se cancelaron: ")
                                 .arg(liberados)
                                 .arg(total) +
                             causa + QLatin1Char('.')),
      m_liberados(liberados),
      m_total(total),
      m_causa(std::move(causa)),
      m_incierta(incierta) {}

QString LiberacionSinContestar(const QString &cual, const QString &causa, bool varias) {
    QString porque = causa.trimmed();
    while (porque.endsWith(QLatin1Char('.'))) porque.chop(1);
    return QStringLiteral("El servidor de impresión no contestó si liberó ") + cual +
           (porque.isEmpty() ? QString() : QStringLiteral(" (") + porque + QLatin1Char(')')) +
           (varias ? QStringLiteral(": pueden") : QStringLiteral(": puede")) +
           QStringLiteral(" imprimirse igual; revise la impresora antes de volver a imprimirlo.");
}

Listado listar() {
    Listado listado;
    const QByteArray servidor = servidorActual();
    listado.servidor = ConexionCups::textoServidor(servidor);
    Espera espera;
    Http http = conectar(servidor, espera, listado.motivo);
    if (!http) return listado;
    ipp_t *pedido = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    pedirAtributos(pedido);
    const Respuesta r = ConexionCups::pedir(servidor, http, espera, pedido, "/");
    notar(servidor, r);
    // A server without queues answers "not found".
    if (!r.exitosa() && r.estado() != IPP_STATUS_ERROR_NOT_FOUND) {
        listado.motivo = r.motivo;
        return listado;
    }
    listado.alcanzado = true;
    for (ipp_attribute_t *a = ippFirstAttribute(r.ipp.get()); a; a = ippNextAttribute(r.ipp.get())) {
        if (ippGetGroupTag(a) != IPP_TAG_PRINTER) continue;
        const Cola cola = leerCola(r.ipp.get(), a);
        if (!cola.nombre.isEmpty()) listado.colas << cola;
        if (!a) break;
    }
    const Respuesta predeterminada =
        ConexionCups::pedir(servidor, http, espera, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    notar(servidor, predeterminada);
    if (predeterminada.exitosa())
        if (ipp_attribute_t *a = ippFindAttribute(predeterminada.ipp.get(), "printer-name", IPP_TAG_NAME))
            listado.predeterminada = QString::fromUtf8(ippGetString(a, 0, nullptr));
    return listado;
}

int enviar(const QString &cola, const QString &titulo, const QByteArray &pdf, int copias) {
    if (Lote *lote = Lote::vigente()) return enviarEn(*lote, cola, titulo, pdf, copias);
    // Alone, a job is a lote of one: held until its document is confirmed, then released.
    Lote solo(titulo);
    const int trabajo = enviarEn(solo, cola, titulo, pdf, copias);
    try {
        solo.liberar();
    } catch (const LiberacionParcial &e) {
        // One that may print is no queue that took nothing.
        if (e.incierta()) throw;
        throw ColaRechazada(cola, e.causa());
    }
    return trabajo;
}

Lote::Lote(QString descripcion) : m_descripcion(std::move(descripcion)), m_anterior(t_lote) {
    t_lote = this;
}

Lote::~Lote() {
    // Lotes nest as the scopes that hold them: the innermost ends first.
    assert(t_lote == this);
    t_lote = m_anterior;
    cancelarRestantes();
}

Lote *Lote::vigente() {
    return t_lote;
}

Lote::Trabajo &Lote::sumar(Trabajo trabajo) {
    m_trabajos.push_back(std::move(trabajo));
    return m_trabajos.back();
}

std::vector<Salida> Lote::salidas() const {
    std::vector<Salida> lista;
    for (const Trabajo &t : m_trabajos) lista.push_back(t.salida);
    return lista;
}

int Lote::liberar() {
    // A job whose document the server did not confirm (a caller that kept the lote after a failed
    // send) may be empty or cut short: none of the lote is released.
    for (Trabajo &t : m_trabajos)
        if (t.salida == Salida::Pendiente && !t.confirmado)
            fallar(t,
                   QStringLiteral("el servidor de impresión no confirmó el documento de '") + t.titulo +
                       QLatin1Char('\''),
                   false);
    std::map<QByteArray, Http> conexiones;
    // One wait for the releases, begun at the first; a release left unanswered ends it.
    std::optional<Espera> espera;
    for (Trabajo &t : m_trabajos) {
        if (t.salida != Salida::Pendiente) continue;
        if (!espera) espera.emplace();
        Http &http = conexiones[t.servidor];
        QString motivo;
        bool incierta = false;
        EstadoTrabajo::Estado estado;
        if (!http) http = conectar(t.servidor, *espera, motivo);
        if (http) {
            const Respuesta r = ConexionCups::pedir(
                t.servidor, http, *espera, ConexionCups::pedidoDeTrabajo(IPP_OP_RELEASE_JOB, t.cola, t.id),
                "/jobs/");
            notar(t.servidor, r);
            motivo = r.motivo;
            // Sent whole and not answered, or answered with the server's own error: it may have
            // released it.
            incierta = r.enviado && Cancelaciones::sinRespuesta(r);
            if (!r.ipp || incierta) http.reset();
            if (motivo.isEmpty()) estado = estadoLiberado(t, r, http, *espera);
        }
        if (incierta) {
            // Never cancelled while it may print: asked first, on a connection of its own. The wait of
            // the release ends here; the next release is a call of its own.
            espera.reset();
            estado = estadoTrasLiberar(t);
            if (EstadoTrabajo::salio(estado)) {
                AvisoServidor::decir(QStringLiteral("El servidor de impresión no contestó si liberó ") +
                                     nombrar(t) + QStringLiteral(", pero lo había liberado: se imprime."));
                motivo.clear();
            } else if (estado.destino != EstadoTrabajo::Destino::Desconocido) {
                // Still held, the release never arrived; or the server dropped it: it does not print.
                // A release still on its way may yet arrive: asked again right before its cancel.
                incierta = false;
                t.liberacionSinContestar = true;
                if (estado.destino == EstadoTrabajo::Destino::NoSale) motivo = EstadoTrabajo::motivo(estado);
            }
        } else if (motivo.isEmpty() && estado.destino == EstadoTrabajo::Destino::NoSale) {
            motivo = EstadoTrabajo::motivo(estado);
        } else if (motivo.isEmpty() && estado.destino == EstadoTrabajo::Destino::Retenido) {
            // Answered, yet still held (waiting for something else): it does not print; the lote
            // cancels it with the rest.
            motivo = QStringLiteral("el servidor de impresión siguió reteniendo el trabajo");
        }
        if (!motivo.isEmpty()) fallar(t, motivo, incierta);
        t.salida = estado.destino == EstadoTrabajo::Destino::Detenido ? Salida::Detenida : Salida::Impresa;
        RegistroRetenidos::quitar(t.servidor, t.id);
        if (t.salida == Salida::Detenida)
            AvisoServidor::decir(
                QStringLiteral("El servidor de impresión detuvo ") + nombrar(t) +
                QStringLiteral(" en cuanto lo liberó: se imprime cuando la impresora vuelva a "
                               "funcionar."));
    }
    return int(std::count_if(m_trabajos.begin(), m_trabajos.end(), [](const Trabajo &t) {
        return t.salida == Salida::Impresa || t.salida == Salida::Detenida;
    }));
}

void Lote::fallar(Trabajo &trabajo, const QString &motivo, bool incierta) {
    const int salen = int(std::count_if(m_trabajos.begin(), m_trabajos.end(), [](const Trabajo &t) {
        return t.salida == Salida::Impresa || t.salida == Salida::Detenida;
    }));
    const int total = trabajos();
    AvisoServidor::decir(QStringLiteral("Se imprimieron %1 de %2 trabajos de ").arg(salen).arg(total) +
                         m_descripcion + QStringLiteral(": ") + motivo);
    if (incierta) {
        // Settled in the background once the server answers: cancelled if it still holds it.
        trabajo.salida = Salida::Incierta;
        Cancelaciones::cancelarTodos({{retenido(trabajo), Cancelaciones::Caso::SinContestar}}, true);
    }
    cancelarRestantes();
    throw LiberacionParcial(salen, total, motivo, incierta);
}

void Lote::cancelarRestantes() {
    std::vector<Cancelaciones::Cancelacion> restantes;
    bool callado = false;
    for (Trabajo &t : m_trabajos) {
        if (t.salida != Salida::Pendiente) continue;
        t.salida = Salida::Cancelada;
        const Cancelaciones::Caso caso = t.liberacionSinContestar ? Cancelaciones::Caso::SinContestar
                                         : t.documentoIncierto    ? Cancelaciones::Caso::DocumentoSinContestar
                                                                  : Cancelaciones::Caso::Retenido;
        restantes.push_back({retenido(t), caso});
        callado = callado || t_silenciosos[t.servidor];
    }
    if (restantes.empty()) return;
    AvisoServidor::decir(QStringLiteral("Se cancelan los trabajos retenidos de ") + m_descripcion +
                         QStringLiteral(" que no se liberaron: %1").arg(restantes.size()));
    Cancelaciones::cancelarTodos(restantes, callado);
}

void establecerAviso(Aviso aviso) {
    AvisoServidor::establecer(std::move(aviso));
}

void cancelarDejados() {
    std::vector<Cancelaciones::Cancelacion> todos;
    for (const RegistroRetenidos::Dejado &dejado : RegistroRetenidos::dejados()) {
        // Taken over first: should this program end too before the server answers, the next start
        // finds them in its record. Its own record stays until this one holds them.
        bool tomados = true;
        for (const Retenido &t : dejado.trabajos) tomados = RegistroRetenidos::anotar(t) && tomados;
        if (tomados) RegistroRetenidos::olvidar(dejado);
        AvisoServidor::decir(
            QStringLiteral("Se cancelan los trabajos retenidos que dejó un programa que terminó: %1")
                .arg(dejado.trabajos.size()));
        // The program may have released them before it ended: asked first.
        for (const Retenido &t : dejado.trabajos) todos.push_back({t, Cancelaciones::Caso::Dejado});
    }
    // At once: a silent server is waited for once, not once for each program that ended.
    if (!todos.empty()) Cancelaciones::cancelarTodos(todos, false);
}

QStringList tomarCancelacionesRechazadas() {
    return AvisoServidor::tomarRechazadas();
}

SinServidor::SinServidor() : m_servidor(cupsServer()) {
    // A socket path that cannot exist: the connection is refused before anything is sent.
    cupsSetServer("/nonexistent/tramvale-sin-servidor-de-impresion");
}

SinServidor::~SinServidor() {
    cupsSetServer(m_servidor.constData());
}

}  // namespace platform::printer::ServidorCups
