/*
 * Marks a voucher as delivered by setting its Siguiente to 'F' and, when the defaults name one,
 * its state. Marcar first reads and checks that default state, then builds the updates and runs
 * them as one unit. Failures on either path end in a message box, not in an error to the caller.
 * The frmMain method only forwards to it.
 */
#include "mainwindow/MarcarEntregado.h"

#include "common/ConsultasComunes.h"
#include "data/SentenciasEnUnidad.h"
#include "mainwindow/frmMain.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"
#include "products/clsDefaults.h"
#include "session/MsgBoxTraducido.h"

#include <algorithm>
#include <optional>
#include <vector>

using consultas::numero;

namespace MarcarEntregado {

namespace {

// The state the defaults name, or nothing when none is set; throws nothing of its own.
std::optional<long> estadoPorDefecto() {
    clsDefaults defaults;
    defaults.Tabla(QStringLiteral("COMPROBANTES"));
    QString obs;
    const QString valor =
        defaults.GetValorDefault(QStringLiteral("Estado a usar al Marcar como Entregado"), obs);
    // A blank default means that the state stays untouched, which differs from a text without a
    // number: that becomes 0 and must pass the existence check in Marcar.
    if (valor.trimmed().isEmpty()) return std::nullopt;
    return long(platform::Val(valor));
}

// Types 10, 13, 14 and 15 live in Presupuestos and also have their article lines set to fully
// delivered; the others go to Facturas. Type 10 with a state gives three statements, type 11
// without one gives a single statement.
QStringList sentencias(std::int16_t Tipo, std::int32_t NroInterno, std::optional<long> estado) {
    const bool presupuestos = Tipo == 10 || Tipo == 13 || Tipo == 14 || Tipo == 15;
    const QString tabla = presupuestos ? QStringLiteral("Presupuestos") : QStringLiteral("Facturas");
    const QString donde = QStringLiteral(" WHERE NroInterno = ") + numero(NroInterno);
    QStringList resultado;
    if (presupuestos)
        resultado << QStringLiteral("UPDATE Presupuestos_Articulos SET Entregado = Cantidad") + donde;
    resultado << QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET Siguiente = 'F'") + donde;
    if (estado)
        resultado << QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET IdEstado = ") +
                         numero(*estado) + donde;
    return resultado;
}

}  // namespace

void Marcar(std::int16_t Tipo, std::int32_t NroInterno) {
    static const std::int16_t tipos[] = {10, 11, 13, 14, 15, 16};
    // Any other type is ignored without a message, so sentencias sees only these six.
    if (std::find(std::begin(tipos), std::end(tipos), Tipo) == std::end(tipos)) return;
    std::optional<long> estado;
    try {
        estado = estadoPorDefecto();
        // Checked before the first update, so a default state that is not in EstadoDeComprobantes
        // leaves the voucher unchanged.
        if (estado && !consultas::primerValor(
                          QStringLiteral("SELECT IdEstado FROM EstadoDeComprobantes WHERE IdEstado=") +
                          numero(*estado))) {
            mMainTramvale::MsgBoxTraducido(
                QStringLiteral("El Estado por defecto definido en 'Administrar Valores "
                               "por Defecto' no existe en la base de datos"),
                platform::MsgStyle::Exclamation);
            return;
        }
    } catch (const platform::VbError &e) {
        // Covers errors from reading the defaults as well as from the lookup; the pointer is
        // restored before the message box waits for the user.
        platform::ErrorState::set(e);
        consultas::RestaurarPuntero();
        mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
        return;
    }
    // Nothing of the mark stays when one statement fails.
    std::vector<SentenciasEnUnidad::Paso> pasos;
    for (const QString &sql : sentencias(Tipo, NroInterno, estado))
        pasos.push_back(SentenciasEnUnidad::Sentencia(sql));
    // The callback joins the failure texts into one message, one per line.
    SentenciasEnUnidad::Ejecutar(pasos, [](const QStringList &fallas) {
        consultas::RestaurarPuntero();
        mMainTramvale::MsgBoxTraducido(fallas.join(QStringLiteral("\r\n")), platform::MsgStyle::Exclamation);
    });
}

}  // namespace MarcarEntregado

void frmMain::MarcarComoEntregado(std::int16_t Tipo, std::int32_t NroInterno) {
    MarcarEntregado::Marcar(Tipo, NroInterno);
}
