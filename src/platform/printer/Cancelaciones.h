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

enum class Resultado {
    Hecho,        // cancelled, or gone from the server: it does not print
    YaImpreso,    // the server had printed it (or is printing it): told and logged
    SinRespuesta  // no answer within the bound, the connection broke, or an HTTP server error
};

// Cancels one job on the connection. A job that no longer waits is dropped from the record.
Resultado cancelar(const QByteArray &servidor, ConexionCups::Http &http, ConexionCups::Espera &espera,
                   const Retenido &trabajo);

// Cancels the jobs now, under a short wait (none when the server is known to be silent); those it
// did not answer are kept for the background. One that had printed is told (AvisoServidor).
void cancelarTodos(const std::vector<Retenido> &trabajos, bool callado);

// Whether cancels for the server are kept, and sending them on the connection: false when the
// server did not answer them.
bool hayPendientes(const QByteArray &servidor);
bool enviarPendientes(const QByteArray &servidor, ConexionCups::Http &http, ConexionCups::Espera &espera);

// How long one try to reach a silent server lasts, in the background or before a call.
int sondeoMs();

}  // namespace platform::printer::Cancelaciones
