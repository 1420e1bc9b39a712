/*
 * Stands in for a printer by storing delivered documents in memory, and can be set to fail. A
 * delivery is recorded at once or, when a lote takes it, on release. Both routes end in
 * imprimir(), which also writes the shared log.
 */
#include "platform/printer/ImpresoraGrabadora.h"

#include "platform/printer/LoteDocumento.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ErrorState.h"

#include <memory>

namespace platform::printer {

ImpresoraGrabadora::ImpresoraGrabadora() : ImpresoraGrabadora(Opciones{}) {}

ImpresoraGrabadora::ImpresoraGrabadora(Opciones opciones, std::shared_ptr<QStringList> registro)
    : m_opciones(std::move(opciones)), m_registro(std::move(registro)) {}

Entrega ImpresoraGrabadora::entregar(Documento &&documento) {
    ++m_entregas;
    // The counter goes up before the test and counts failed deliveries too: with fallaDesde 2, the
    // first passes and every later one throws.
    if (m_opciones.fallaDesde > 0 && m_entregas >= m_opciones.fallaDesde) {
        if (m_opciones.rechaza)
            throw ServidorCups::ColaRechazada(m_opciones.nombre, QStringLiteral("no acepta trabajos"));
        throw VbError(482, QStringLiteral("Error de impresora"));
    }
    if (m_opciones.retieneHastaTerminar) {
        // Recorded already here, so documentos() shows it before terminar() is called.
        imprimir(std::move(documento));
        return Entrega::Pendiente;
    }
    // Both callbacks share the one document. They also keep a bare pointer to this printer, which
    // must still exist when either runs.
    auto retenido = std::make_shared<Documento>(std::move(documento));
    const bool enLote = LoteDocumento::retener(
        {retenido->copias,
         [this, retenido] {
             ++m_liberaciones;
             // A release that fails throws before imprimir(), so its document is neither stored
             // nor logged.
             if (m_opciones.liberacionFallaDesde > 0 && m_liberaciones >= m_opciones.liberacionFallaDesde)
                 throw VbError(482, QStringLiteral("Error de impresora"));
             imprimir(std::move(*retenido));
         },
         [this, retenido] {
             if (m_registro)
                 *m_registro << QStringLiteral("cancelado \"") + retenido->nombre + QLatin1Char('"');
         }});
    // With no lote to hold it, the document is recorded straight away. The answer is Impreso
    // either way, even while the job still waits.
    if (!enLote) imprimir(std::move(*retenido));
    return Entrega::Impreso;
}

void ImpresoraGrabadora::imprimir(Documento documento) {
    if (m_registro) {
        *m_registro << QStringLiteral("impresora \"") + m_opciones.nombre + QLatin1Char('"');
        *m_registro << documento.lineas();
    }
    m_documentos.push_back(std::move(documento));
}

bool ImpresoraGrabadora::terminar() {
    return terminarConfirma();
}

bool ImpresoraGrabadora::terminarConfirma() const {
    return m_opciones.retieneHastaTerminar && m_opciones.confirmaAlTerminar;
}

// Answers from the options and the stored documents, whether or not terminar() has run. Documents
// sharing a name are listed once, at the place of the first.
ImpresionElegida ImpresoraGrabadora::impresionPendientes() const {
    ImpresionElegida impresion;
    if (!terminarConfirma()) return impresion;
    impresion.impresora = m_opciones.nombre;
    for (const Documento &d : m_documentos)
        if (!impresion.impresos.contains(d.nombre)) impresion.impresos << d.nombre;
    return impresion;
}

QStringList ImpresoraGrabadora::lineas() const {
    QStringList l;
    for (const Documento &d : m_documentos) l << d.lineas();
    return l;
}

}  // namespace platform::printer
