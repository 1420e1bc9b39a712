/*
 * Carries out the actions on vouchers marked in the search list. Both functions first read the
 * marked rows from the temporary database through BuscarComprobantes::Marcados. CambiarEstado
 * turns them into UPDATE steps that run as one unit, while Imprimir sends them one by one to the
 * form it is given.
 */
#include "mainwindow/AccionesMarcados.h"

#include "common/ConsultasComunes.h"
#include "data/SentenciasEnUnidad.h"
#include "mainwindow/BuscarComprobantes.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/ErrorState.h"

#include <vector>

namespace AccionesMarcados {

namespace {

// The voucher as the list shows it: its number where the list has one.
QString nombrado(const BuscarComprobantes::Marcado &m) {
    // A row whose pedido is empty is told by its internal number, for example "Comprobante 152".
    return QStringLiteral("Comprobante ") + (m.pedido.isEmpty() ? QString::number(m.nroInterno) : m.pedido);
}

}  // namespace

bool CambiarEstado(platform::db::Connection &temporal, const QString &tabla, std::int32_t idEstado,
                   QString &error, int &cantidad) {
    error.clear();
    cantidad = 0;
    std::vector<BuscarComprobantes::Marcado> filas;
    try {
        filas = BuscarComprobantes::Marcados(temporal);
    } catch (const platform::VbError &e) {
        error = e.description();
    }
    // Set before any update runs, so it counts the marked rows even when the updates then fail.
    cantidad = static_cast<int>(filas.size());
    if (!error.isEmpty()) return false;
    std::vector<SentenciasEnUnidad::Paso> pasos;
    for (const BuscarComprobantes::Marcado &fila : filas)
        pasos.push_back(SentenciasEnUnidad::Sentencia(
            QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET IdEstado = ") +
                consultas::numero(idEstado) + QStringLiteral(" WHERE NroInterno = ") +
                consultas::numero(fila.nroInterno),
            nombrado(fila)));
    // Told by the caller once the unit has ended, so no box stands while it holds the rows.
    return SentenciasEnUnidad::Ejecutar(
        pasos, [&](const QStringList &fallas) { error = fallas.join(QStringLiteral("\r\n")); });
}

void Imprimir(platform::db::Connection &temporal, FormularioImpresion &formulario, double copias) {
    std::vector<BuscarComprobantes::Marcado> filas;
    try {
        filas = BuscarComprobantes::Marcados(temporal);
    } catch (const platform::VbError &e) {
        // The failure stays in ErrorState and `filas` stays empty, so the loop prints nothing.
        platform::ErrorState::set(e);
    }
    // Both values are read before either flag is changed, because the form may come in with them
    // already set.
    const bool noImprimirCopia = formulario.NoImprimirCopiaRemito();
    const bool enCarga = formulario.blnOnLoad();
    formulario.SetNoImprimirCopiaRemito(true);
    formulario.SetblnOnLoad(true);
    for (const BuscarComprobantes::Marcado &fila : filas) {
        // The try sits inside the loop so that one voucher's failure neither stops the next ones
        // nor skips the restoring of the flags below.
        try {
            formulario.ImprimirComprobante(fila.nroInterno, copias, false);
        } catch (const platform::VbError &e) {
            platform::ErrorState::set(e);
        }
        platform::serveEvents();
    }
    formulario.SetNoImprimirCopiaRemito(noImprimirCopia);
    formulario.SetblnOnLoad(enCarga);
}

}  // namespace AccionesMarcados
