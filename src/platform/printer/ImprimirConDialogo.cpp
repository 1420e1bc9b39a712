#include "platform/printer/ImprimirConDialogo.h"

#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/printer/ImpresoraQt.h"
#include "platform/printer/LoteDocumento.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/runtime/ErrorState.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <optional>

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

// What the dialog offers first: never a printer the list lacks, never the file.
QString impresoraOfrecida(const ListaImpresoras &lista, const QString &propuesta, const QString &ultima) {
    for (const QString &nombre : {lista.predeterminada, propuesta, ultima})
        if (!nombre.trimmed().isEmpty() && lista.nombres.contains(nombre)) return nombre;
    return QString();
}

// The names of the documents as they reach the printer: a name counts printed once every document
// of it went with all its pages and copies.
class Entregas {
public:
    explicit Entregas(const std::vector<Documento> &documentos) {
        for (const Documento &d : documentos) {
            if (!m_faltan.contains(d.nombre)) m_orden << d.nombre;
            ++m_faltan[d.nombre];
        }
    }
    void entregado(const QString &nombre) { --m_faltan[nombre]; }
    // Released, but stopped by the server on its printer.
    void detenido(const QString &nombre) {
        if (!m_detenidos.contains(nombre)) m_detenidos << nombre;
    }
    QStringList completos() const {
        QStringList nombres;
        for (const QString &n : m_orden)
            if (m_faltan.value(n) == 0) nombres << n;
        return nombres;
    }
    // Where the documents went, with those that reached it whole.
    void anotar(ImpresionElegida &impresion) const {
        impresion.impresos = completos();
        impresion.detenidos.clear();
        for (const QString &n : m_detenidos)
            if (impresion.impresos.contains(n)) impresion.detenidos << n;
    }

private:
    QStringList m_orden;
    QStringList m_detenidos;
    QHash<QString, int> m_faltan;
};

}  // namespace

bool ImprimirConDialogo(const QString &titulo, const QString &archivoPropuesto,
                        const std::vector<Documento> &documentos, ImpresionElegida *impresion,
                        const QString &impresoraPropuesta) {
    if (impresion) *impresion = {};
    ServicioImpresoras &servicio = Impresoras();
    // One listing answers for the printers, the default and the note: a server that did not
    // answer has no default to give and is not asked again.
    const ListaImpresoras lista = servicio.listar();
    PrintRequest pedido;
    pedido.title = titulo;
    pedido.printers = lista.nombres;
    pedido.printer = impresoraOfrecida(lista, impresoraPropuesta, servicio.ultimaElegida());
    if (!lista.sinRespuesta.isEmpty())
        pedido.note = AvisoSinRespuesta(lista.sinRespuesta, lista.colasConocidas > 0);
    pedido.proposedFile = archivoPropuesto;
    for (const Documento &d : documentos) pedido.pages += static_cast<int>(d.paginas.size());
    const std::optional<PrintChoice> eleccion = Dialogs().choosePrinter(pedido);
    if (!eleccion) return false;

    ImpresionElegida hecho;
    std::unique_ptr<Impresora> destino;
    const bool aArchivo = !eleccion->file.isEmpty();
    if (aArchivo) {
        hecho.archivo = Paths::resolve(eleccion->file);
        // The folder of PDF files exists only once the "PDF" printer wrote there: the file offered
        // in it must not fail for that. A folder the user typed is taken as it is.
        const QString carpeta = QFileInfo(hecho.archivo).absolutePath();
        if (!archivoPropuesto.isEmpty() &&
            carpeta == QFileInfo(Paths::resolve(archivoPropuesto)).absolutePath())
            QDir().mkpath(carpeta);
        destino = ImpresoraQt::ArchivoPdf(hecho.archivo);
    } else {
        servicio.recordarElegida(eleccion->printer);
        hecho.impresora = eleccion->printer;
        if (eleccion->printer == kImpresoraPdf) hecho.carpeta = carpetaPdf();
        destino = servicio.abrir(eleccion->printer);
    }
    if (impresion) *impresion = hecho;
    if (!destino) throw VbError(482, QStringLiteral("Error de impresora"));
    const int copias = std::max(1, eleccion->copies);
    const int veces = destino->setCopias(copias) ? 1 : copias;
    Entregas entregas(documentos);
    try {
        int primera = 1;
        // The documents of one name (a voucher's copies, one after the other) are one lote: none
        // of them comes out until all reached the printer.
        for (auto d = documentos.begin(); d != documentos.end();) {
            LoteDocumento lote(d->nombre);
            int enteros = 0;
            const auto fin = std::find_if(d, documentos.end(), [&nombre = d->nombre](const Documento &o) {
                return o.nombre != nombre;
            });
            // Every copy of the name, for a failure that stops it midway.
            const int total = static_cast<int>(fin - d) * copias;
            try {
                for (; d != fin; ++d) {
                    const Documento parte =
                        paginasElegidas(*d, primera, eleccion->fromPage, eleccion->toPage);
                    primera += static_cast<int>(d->paginas.size());
                    if (parte.paginas.empty()) continue;
                    for (int i = 0; i < veces; ++i) destino->entregarDocumento(parte);
                    // Some of its pages only: the document did not reach paper whole.
                    if (parte.paginas.size() == d->paginas.size()) ++enteros;
                }
            } catch (const VbError &e) {
                // A server that does not hold jobs printed the copies sent before: said with them.
                if (std::optional<ImpresionEnParte> enParte = lote.enParte(e, total)) throw *enParte;
                throw;
            }
            lote.liberar();
            for (int i = 0; i < enteros; ++i) entregas.entregado((fin - 1)->nombre);
            if (lote.detenidas() > 0) entregas.detenido((fin - 1)->nombre);
        }
        destino->terminar();
    } catch (const VbError &) {
        // What was released before the failure was printed all the same; a PDF file is written
        // at the end, whole or not at all.
        if (impresion && !aArchivo) entregas.anotar(*impresion);
        throw;
    }
    if (impresion) entregas.anotar(*impresion);
    DecirCancelacionesRechazadas();
    return true;
}

ResultadoDocumento ImprimirDocumento(const QString &titulo, const Documento &documento) {
    ImpresionElegida impresion;
    if (!ImprimirConDialogo(titulo, QString(), {documento}, &impresion)) return ResultadoDocumento::Cancelado;
    return impresion.impresos.contains(documento.nombre) ? ResultadoDocumento::Entero
                                                         : ResultadoDocumento::EnParte;
}

QString PaginasNoElegidas(const QString &nombre) {
    return QStringLiteral("No se eligieron todas las páginas de ") + nombre +
           QStringLiteral(": no se imprimió entero.");
}

}  // namespace platform::printer
