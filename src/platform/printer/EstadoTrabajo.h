#pragma once

#include "platform/printer/ConexionCups.h"

#include <QString>

// What a job's state, as the print server tells it, means for the program: whether the job waits
// held, goes to paper, went to a printer the server stopped, never prints, or is not known. Only a
// job the server holds may be released; only one it still holds may be cancelled without cutting a
// page.
namespace platform::printer::EstadoTrabajo {

enum class Destino {
    Retenido,     // held: it waits for its release
    Imprime,      // pending, processing or completed: released (or never held), it prints
    Detenido,     // released, but the server stopped it on its printer: it prints once that works
    NoSale,       // cancelled or aborted by the server: it never prints
    Desconocido,  // no state told, or one the program does not know
};

struct Estado {
    Destino destino = Destino::Desconocido;
    int valor = 0;  // the IPP job state; 0 when none was told
};

// The state an answer tells ("job-state", with "job-state-reasons" for a stopped printer).
Estado en(const ConexionCups::Respuesta &respuesta);

// Whether the job is on its way to paper: it prints, or waits on a printer the server stopped.
inline bool salio(const Estado &estado) {
    return estado.destino == Destino::Imprime || estado.destino == Destino::Detenido;
}

// Why a job in that state does not count printed, as the clerk reads it ("el servidor de impresión
// canceló el trabajo"); empty for a job that prints or is held.
QString motivo(const Estado &estado);

}  // namespace platform::printer::EstadoTrabajo
