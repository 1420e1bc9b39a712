#pragma once

#include "platform/printer/ConexionCups.h"
#include "platform/printer/RegistroRetenidos.h"

#include <vector>

// Cancelling held jobs the program gave up on. A cancel the server does not answer now is kept and
// sent again in the background until the server answers anything, so a server that comes back
// never keeps such a job for long, whether or not the program asks it for more; the record of
// held jobs keeps it too, for a program that ends first.
namespace platform::printer::Cancelaciones {

using RegistroRetenidos::Retenido;

// What the program knows of a job it gives up on. A cancel can cut a page mid-print, so a job that
// may have been released is cancelled only once the server says it still holds it.
enum class Caso {
    Retenido,               // never released: cancelled at once
    SinContestar,           // its release went and was never answered: the clerk was told it may print
    DocumentoSinContestar,  // its whole document went and was never answered: a server that does
                            // not hold jobs may print it
    Dejado,                 // in the record a program that ended left: it may have released it
};

struct Cancelacion {
    Retenido trabajo;
    Caso caso = Caso::Retenido;
};

enum class Resultado {
    Hecho,         // cancelled, or gone from the server: it does not print
    YaImpreso,     // the server had printed it (or is printing it): told and logged
    Liberado,      // the server had released it: left alone, told (its release unanswered) or logged
    SinRespuesta,  // no answer within the bound, the connection broke, or a server error
};

// No answer, or one that says the server could not do anything now (an HTTP server error, or an IPP
// one, 0x0500 to 0x05FF, such as a server busy for the moment): it may or may not have done what was
// asked, and is worth asking again later.
bool sinRespuesta(const ConexionCups::Respuesta &respuesta);

// Cancels one job on the connection, asking its state first when it may have been released. A job
// that no longer waits is dropped from the record.
Resultado cancelar(const QByteArray &servidor, ConexionCups::Http &http, ConexionCups::Espera &espera,
                   const Cancelacion &cancelacion);

// Cancels the jobs now, under a short wait (none when the server is known to be silent); those it
// did not answer are kept for the background. One that had printed is told (AvisoServidor).
void cancelarTodos(const std::vector<Cancelacion> &trabajos, bool callado);

// Whether cancels for the server are kept, and sending them on the connection: false when the
// server did not answer them.
bool hayPendientes(const QByteArray &servidor);
bool enviarPendientes(const QByteArray &servidor, ConexionCups::Http &http, ConexionCups::Espera &espera);

// How long one try to reach a silent server lasts, in the background or before a call.
int sondeoMs();

}  // namespace platform::printer::Cancelaciones
