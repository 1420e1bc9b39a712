#pragma once

#include "platform/db/BoundedWait.h"
#include "platform/printer/VigiaConexiones.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// One call to the print server under the bound of a wait for it: the name's lookup, the connection,
// each request and its answer. Each request and its answer is one exchange with one deadline,
// checked on every read: the library's own wait is handed back every tenth of a second at most
// (never past the deadline), and at the deadline the watchdog shuts the connection down, so a
// server that keeps sending never stretches it. A connection the server closed, or a request it
// could not take, is made again here under what is left of the bound, never by the library's own
// wait.
namespace platform::printer::ConexionCups {

int limiteServidor();

// The wait of one call to the server: the first exchange runs from its start (the lookup and the
// connection are part of it), each next one from the answer to the one before. Only a document the
// server takes makes its exchange's bound count again, from the last part taken, and never past
// kLimitesPorDocumento bounds from the exchange's start: what the server sends never does.
class Espera {
public:
    static constexpr int kLimitesPorDocumento = 4;
    using Clock = db::BoundedWait::Clock;

    // `conTope`: no exchange goes past the bound from the start of the wait either: a short one
    // (the question to a silent server, the cancels sent in the background) never grows into a
    // wait the clerk is shown.
    explicit Espera(int limiteMs = limiteServidor(), bool conTope = false);
    ~Espera();
    Espera(const Espera &) = delete;
    Espera &operator=(const Espera &) = delete;

    int limiteMs() const { return m_limiteMs; }
    // What is left of the exchange under way (one begins, after an answer), in ms; 0 once it ran out.
    int restanteMs();
    // An exchange ran out, or the wait was cut: nothing more is asked under it.
    bool vencida() const;
    // The wait was cut from another thread (the program ends).
    bool cortada() const { return m_plazo->terminado(); }
    // The server answered anything during the wait.
    bool respondio() const { return m_respondio; }

    // Begins an exchange unless one lasts.
    void empezar();
    // The exchange carries a document; the server took part of it.
    void conDocumento();
    void avanzo();
    // The exchange ended: with an answer (the next begins with a whole bound), or without one.
    void terminar(bool contestada);
    // How long a blocking step of the exchange may be asked: see db::BoundedWait::step().
    std::chrono::milliseconds paso(std::chrono::milliseconds maximo);
    // The connection the exchange goes on, cut at its deadline.
    void vigilar(http_t *http);
    // The library's wait handed back: false to give up.
    bool seguir(http_t *http);
    // What another thread needs to cut this wait (cortar()).
    const std::shared_ptr<VigiaConexiones::Plazo> &plazo() const { return m_plazo; }

private:
    void notarLectura(http_t *http);

    std::optional<db::BoundedWait> m_espera;
    std::shared_ptr<VigiaConexiones::Plazo> m_plazo = VigiaConexiones::plazo();
    int m_limiteMs;
    std::optional<Clock::time_point> m_tope;
    Clock::time_point m_techo{};  // how far the document's parts may move the exchange's deadline
    bool m_documento = false;
    bool m_vencida = false;
    bool m_respondio = false;
    int m_pendiente = 0;
};

// Cuts a wait from another thread at once: its connection fails every read and write, and a lookup
// it waits for lets it go.
void cortar(const std::shared_ptr<VigiaConexiones::Plazo> &plazo);

struct CerrarHttp {
    void operator()(http_t *http) const { httpClose(http); }
};
struct BorrarIpp {
    void operator()(ipp_t *ipp) const { ippDelete(ipp); }
};
using Http = std::unique_ptr<http_t, CerrarHttp>;
using Ipp = std::unique_ptr<ipp_t, BorrarIpp>;

// The server as the library names it ("/run/cups/cups.sock", "localhost:631").
QString textoServidor(const QByteArray &servidor);
// Why a call did not go: the server could not be reached, or let the wait run out.
QString noAlcanzado(const QByteArray &servidor);
QString noResponde(int limiteMs);

// A connection to `servidor`, its waits handed to `espera`; null when it could not be made, with
// the reason in `motivo`. The name is looked up under the wait (DireccionServidor).
Http abrir(const QByteArray &servidor, Espera &espera, QString &motivo);

QByteArray uriCola(const QByteArray &cola);
// A request about a queue, or one of its jobs, as this user.
ipp_t *pedidoDeCola(ipp_op_t operacion, const QByteArray &cola);
ipp_t *pedidoDeTrabajo(ipp_op_t operacion, const QByteArray &cola, int trabajo);

struct Respuesta {
    Ipp ipp;               // the server's answer, whatever its status; null when none came
    QString motivo;        // why the request failed, as the clerk reads it; empty when it did not
    bool vencida = false;  // no answer came within the bound
    int http = 0;          // the HTTP status the server answered instead of IPP; 0 when it did not
    bool enviado = false;  // the whole request went out
    bool exitosa() const { return ipp && motivo.isEmpty(); }
    // The server may have done what was asked: it got the request and said nothing back.
    bool sinContestar() const { return enviado && !ipp && http == 0; }
    int estado() const { return ipp ? int(ippGetStatusCode(ipp.get())) : -1; }
};

// Sends the request (which it takes) with `documento` after it, and reads the answer. A connection
// the server closed after its last answer, or that fails the request's first line, is made again
// once, under what is left of the bound.
Respuesta pedir(const QByteArray &servidor, Http &http, Espera &espera, ipp_t *pedido,
                const QByteArray &recurso, const QByteArray &documento = {});

// Asks the job's state ("job-state", and "job-state-reasons"), as pedir() does.
Respuesta pedirEstado(const QByteArray &servidor, Http &http, Espera &espera, const QByteArray &cola,
                      int trabajo);
// The job's state an answer tells; 0 when it tells none (or is a refusal).
int estadoEn(const Respuesta &respuesta);

}  // namespace platform::printer::ConexionCups
