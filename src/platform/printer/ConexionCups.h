#pragma once

#include "platform/db/BoundedWait.h"

#include <cups/cups.h>

#include <QByteArray>
#include <QString>
#include <memory>

// One call to the print server under the bound of a wait for it: the connection, each request and
// its answer. The library is only handed waits it gives back every tenth of a second: a connection
// the server closed, or a request it could not take, is made again here under what is left of the
// bound, never by the library's own wait.
namespace platform::printer::ConexionCups {

int limiteServidor();

// The wait of one call to the server. It bounds silence, not work: whenever the server shows it is
// taking what was sent (a part of the document taken by the connection, bytes it read off the
// connection since last asked, an answer), the bound counts again; one that says and takes nothing
// for the whole bound is not waited for.
class Espera {
public:
    // `conTope`: the server at work does not carry the wait past its bound either; a short one (the
    // question to a silent server, the cancels sent in the background) never grows into a wait the
    // clerk is shown.
    explicit Espera(int limiteMs = limiteServidor(), bool conTope = false);
    // At least 1 ms: a connection attempt given 0 would wait with no bound.
    int restanteMs() const { return std::max(1, m_espera.remainingMs()); }
    bool seguir(http_t *http);
    void avanzo() { m_espera.renew(); }
    bool vencida() const { return m_espera.expired(); }
    int limiteMs() const { return m_limiteMs; }

private:
    void notarLectura(http_t *http);

    db::BoundedWait m_espera{db::BoundedWait::Kind::PrintServer};
    int m_limiteMs;
    int m_pendiente = 0;
};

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
// the reason in `motivo`.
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
