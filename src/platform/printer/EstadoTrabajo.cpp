/*
 * Sorts the server's answer about a job into what will become of it, and words the reason when the
 * job was cancelled or aborted or its state is not known. The number the server gave is kept
 * beside the outcome, since the wording is chosen by it.
 */
#include "platform/printer/EstadoTrabajo.h"

namespace platform::printer::EstadoTrabajo {

namespace {

// A job the server keeps in the queue of a printer it stopped is not printing, whatever its state.
bool impresoraDetenida(ipp_t *respuesta) {
    // An answer without this attribute gives null, and the loop then finds nothing: the printer
    // counts as not stopped.
    ipp_attribute_t *razones = ippFindAttribute(respuesta, "job-state-reasons", IPP_TAG_KEYWORD);
    for (int i = 0; razones && i < ippGetCount(razones); ++i)
        if (qstrcmp(ippGetString(razones, i, nullptr), "printer-stopped") == 0) return true;
    return false;
}

}  // namespace

Estado en(const ConexionCups::Respuesta &respuesta) {
    Estado estado;
    estado.valor = ConexionCups::estadoEn(respuesta);
    switch (estado.valor) {
        case IPP_JSTATE_HELD:
            estado.destino = Destino::Retenido;
            break;
        // The state alone does not settle these two: a pending job whose reasons include
        // "printer-stopped" is Detenido, otherwise Imprime.
        case IPP_JSTATE_PENDING:
        case IPP_JSTATE_PROCESSING:
            estado.destino = impresoraDetenida(respuesta.ipp.get()) ? Destino::Detenido : Destino::Imprime;
            break;
        case IPP_JSTATE_COMPLETED:
            estado.destino = Destino::Imprime;
            break;
        case IPP_JSTATE_STOPPED:
            estado.destino = Destino::Detenido;
            break;
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_ABORTED:
            estado.destino = Destino::NoSale;
            break;
        // Takes the 0 of an answer that tells no state as well as any number not listed above.
        default:
            estado.destino = Destino::Desconocido;
            break;
    }
    return estado;
}

QString motivo(const Estado &estado) {
    switch (estado.valor) {
        case IPP_JSTATE_CANCELED:
            return QStringLiteral("el servidor de impresión canceló el trabajo");
        case IPP_JSTATE_ABORTED:
            return QStringLiteral("el servidor de impresión abortó el trabajo");
        case 0:
            return estado.destino == Destino::Desconocido
                       ? QStringLiteral("el servidor de impresión no dijo el estado del trabajo")
                       : QString();
        // The known states left over come here too and get a null text; an unlisted 42 would end
        // in "(42)".
        default:
            return estado.destino == Destino::Desconocido
                       ? QStringLiteral("el servidor de impresión dio al trabajo un estado desconocido (%1)")
                             .arg(estado.valor)
                       : QString();
    }
}

}  // namespace platform::printer::EstadoTrabajo
