#include "platform/printer/ImprimirConDialogo.h"

#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ErrorState.h"

namespace platform::printer {

namespace {

// The pages of the document that fall in the range [desde, hasta] of all the pages, the document's
// first being `primera`.
Documento paginasElegidas(const Documento &documento, int primera, int desde, int hasta) {
    Documento parte = documento;
    if (desde <= 0) return parte;
    parte.paginas.clear();
    for (std::size_t i = 0; i < documento.paginas.size(); ++i) {
        const int numero = primera + static_cast<int>(i);
        if (numero >= desde && numero <= hasta) parte.paginas.push_back(documento.paginas[i]);
    }
    return parte;
}

}  // namespace

bool ImprimirConDialogo(const QString &titulo, const QString &archivoPropuesto,
                        const std::vector<Documento> &documentos, QStringList *impresos) {
    if (impresos) impresos->clear();
    ServicioImpresoras &servicio = Impresoras();
    PrintRequest pedido;
    pedido.title = titulo;
    // A server that did not answer has no default to give: it is not asked again.
    const ListaImpresoras lista = servicio.listar();
    pedido.printers = lista.nombres;
    if (lista.sinRespuesta.isEmpty())
        pedido.printer = servicio.predeterminada();
    else
        pedido.note = AvisoSinRespuesta(lista.sinRespuesta);
    pedido.proposedFile = archivoPropuesto;
    for (const Documento &d : documentos) pedido.pages += static_cast<int>(d.paginas.size());
    const std::optional<PrintChoice> eleccion = Dialogs().choosePrinter(pedido);
    if (!eleccion) return false;

    std::unique_ptr<Impresora> destino = eleccion->file.isEmpty()
                                             ? servicio.abrir(eleccion->printer)
                                             : ImpresoraQt::ArchivoPdf(Paths::resolve(eleccion->file));
    if (!destino) throw VbError(482, QStringLiteral("Error de impresora"));
    const int copias = std::max(1, eleccion->copies);
    const int veces = destino->setCopias(copias) ? 1 : copias;
    QStringList enviados;
    try {
        int primera = 1;
        for (const Documento &d : documentos) {
            const Documento parte = paginasElegidas(d, primera, eleccion->fromPage, eleccion->toPage);
            primera += static_cast<int>(d.paginas.size());
            if (parte.paginas.empty()) continue;
            for (int i = 0; i < veces; ++i) destino->entregarDocumento(parte);
            enviados << d.nombre;
        }
    } catch (const ServidorCups::ColaRechazada &) {
        // What the server took before the refusal was printed all the same.
        if (impresos) *impresos = enviados;
        throw;
    }
    destino->terminar();
    if (impresos) *impresos = enviados;
    return true;
}

}  // namespace platform::printer
