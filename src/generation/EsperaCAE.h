#pragma once

#include "platform/runtime/RelojMonotono.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform::db {
class Connection;
}

// The wait, before printing, until the authorising program has replaced the mark of every invoice
// of the run with its code. Passes over the run's vouchers with a pause between them; once the
// waiting time is over the user is asked whether to go on waiting, a question that closes itself as
// "Reintentar" when the codes arrive while it is up. "Cancelar", on the wait window at any moment or
// as that answer, ends the wait for the whole run.
namespace EsperaCAE {

inline const QString TextoEspera = QStringLiteral("Esperando obtencion de CAE...");
inline const QString PreguntaReintento = QStringLiteral("No se pudo obtener el CAE. ¿Reintenta o Cancela?");

// How the wait tells time and lets time pass between passes.
using Reloj = platform::RelojMonotono;
// The program's, unless a test installed another (platform::FijarReloj).
inline Reloj RelojDelPrograma() {
    return platform::RelojEnUso();
}
// Between two passes: the authorising program needs seconds, and the database need not be asked
// back to back.
constexpr int PausaEntrePasadas = 500;

// The seconds of a waiting time "hh:mm:ss" (more minutes than 59 are read as they stand).
std::int64_t Segundos(const QString &tiempo);

// Whether a destination row writes invoices (type 1): only then is there anything to wait for.
bool HayFacturas(const std::array<std::int32_t, 2> &tiposDestino);

// Whether a wait is on: the main window does not close meanwhile, and closes once the run has
// printed what has its code.
bool EnCurso();
// A close asked for during the wait: said in the wait window, without a box that would hold the
// wait; the main window says it in its status bar too (AvisoAlCerrar).
void PedirCierre();
// What the status bar shows of it; the whole note is its tooltip.
inline const QString AvisoAlCerrarBreve =
    QStringLiteral("Se cerrará al terminar la espera del CAE y la impresión.");
inline const QString AvisoAlCerrar = QStringLiteral(
    "El programa se cerrará cuando termine la espera del CAE y se impriman las facturas que ya lo "
    "tengan. \"Cancelar\" en la ventana de espera deja de esperar: las facturas sin CAE quedan sin "
    "imprimir y se imprimen luego desde Herramientas, Imprimir Comprobantes.");

// The wait window's second line: the seconds waited, how many of the run's invoices have their code,
// and whether the program closes at the end.
QString Progreso(std::int64_t segundos, int conCAE, int facturas, bool cierrePedido);

// Waits for the invoices (type 1, letter other than "X") among entries 1 on of `generados`. A
// failing statement ends the wait and is shown; the wait window is closed whatever way it ends.
// Returns false when the user cancelled it.
bool Esperar(platform::db::Connection &conexion, const std::vector<std::int32_t> &generados,
             const QString &tiempoEspera, const Reloj &reloj);

}  // namespace EsperaCAE
