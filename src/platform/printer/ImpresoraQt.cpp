#include "platform/printer/ImpresoraQt.h"

#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/printer/ImprimirConDialogo.h"
#include "platform/printer/LoteDocumento.h"
#include "platform/printer/PintorDocumento.h"
#include "platform/printer/ServicioImpresoras.h"
#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ErrorState.h"

#include <QDir>
#include <QPageLayout>
#include <QPdfWriter>
#include <optional>

namespace platform::printer {

namespace {

constexpr int kResolucionPdf = 1200;
constexpr double kTwipsPorMilimetro = 1440 / 25.4;

VbError errorImpresora() {
    return VbError(482, QStringLiteral("Error de impresora"));
}

// The page of a PDF, of the preview and of a job for the print server: A4, all of it printable,
// laid out from the corner of the sheet.
QPageLayout paginaA4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// A document's file name as the folder of PDF files would take it.
QString nombreDeArchivo(const Documento &documento) {
    QString nombre = documento.archivo.isEmpty() ? documento.nombre : documento.archivo;
    nombre.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
    if (nombre.trimmed().isEmpty()) nombre = QStringLiteral("documento");
    return nombre;
}

// What the print dialog of a preview offers for a PDF file: in the folder of PDF files, the file of
// the one voucher shown (however many copies of it), or of the first and the last ones.
QString archivoPropuesto(const std::vector<Documento> &documentos) {
    QString nombre = nombreDeArchivo(documentos.front());
    const QString ultimo = nombreDeArchivo(documentos.back());
    if (ultimo != nombre) nombre += QStringLiteral(" a ") + ultimo;
    return QDir(carpetaPdf()).filePath(nombre + QStringLiteral(".pdf"));
}

// The document as a PDF file's bytes, printed `copias` times.
QByteArray bytesPdf(const Documento &documento, int copias) {
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        pdf.setResolution(kResolucionPdf);
        pdf.setPageLayout(paginaA4());
        pdf.setTitle(documento.nombre);
        pdf.setCreator(QStringLiteral("Tramvale"));
        PintorDocumento pintor(pdf);
        for (int i = 0; i < copias; ++i) pintor.pintar(documento);
        if (!pintor.terminar()) throw errorImpresora();
    }
    return bytes.data();
}

}  // namespace

// A queue of the print server gets the very PDF the program writes, and makes the copies itself:
// every field lands where the PDF has it.
ImpresoraQt::ImpresoraQt(Destino destino, const QString &nombre)
    : m_destino(destino), m_nombre(nombre), m_copiasPropias(destino == Destino::Dispositivo) {
    const QRectF pagina = paginaA4().paintRect(QPageLayout::Millimeter);
    m_alto = qRound(pagina.height() * kTwipsPorMilimetro);
    m_ancho = qRound(pagina.width() * kTwipsPorMilimetro);
}

ImpresoraQt::~ImpresoraQt() = default;

std::unique_ptr<ImpresoraQt> ImpresoraQt::Dispositivo(const QString &nombre) {
    return std::unique_ptr<ImpresoraQt>(new ImpresoraQt(Destino::Dispositivo, nombre));
}

std::unique_ptr<ImpresoraQt> ImpresoraQt::ArchivoPdf(const QString &ruta) {
    return std::unique_ptr<ImpresoraQt>(new ImpresoraQt(Destino::Pdf, ruta));
}

std::unique_ptr<ImpresoraQt> ImpresoraQt::VistaPrevia(const QString &titulo) {
    return std::unique_ptr<ImpresoraQt>(new ImpresoraQt(Destino::VistaPrevia, titulo));
}

std::unique_ptr<ImpresoraQt> ImpresoraQt::CarpetaPdf(const QString &carpeta) {
    auto impresora = std::unique_ptr<ImpresoraQt>(new ImpresoraQt(Destino::CarpetaPdf, carpeta));
    // The copies go into the one file: printed again, the voucher's file would only be replaced.
    impresora->m_copiasPropias = true;
    return impresora;
}

bool ImpresoraQt::aceptaCopias(int) const {
    return m_copiasPropias;
}

void ImpresoraQt::escribirArchivo(const Documento &documento) {
    QDir().mkpath(m_nombre);
    const QString ruta = QDir(m_nombre).filePath(nombreDeArchivo(documento) + QStringLiteral(".pdf"));
    QString falla;
    if (!Paths::replaceFile(ruta, bytesPdf(documento, documento.copias), &falla)) throw VbError(75, falla);
}

Entrega ImpresoraQt::entregar(Documento &&documento) {
    switch (m_destino) {
        case Destino::Dispositivo: {
            // Alone (a report printed straight away), the job is a document of its own: released,
            // and told when that fails, as every print's lote is.
            std::optional<LoteDocumento> solo;
            if (!ServidorCups::Lote::vigente()) solo.emplace(documento.nombre);
            ServidorCups::enviar(m_nombre, documento.nombre, bytesPdf(documento, 1), documento.copias);
            LoteDocumento::anotarTrabajo(documento.copias);
            if (solo) solo->liberar();
            return Entrega::Impreso;
        }
        case Destino::Pdf:
            if (!m_pdf) {
                m_bytes.open(QIODevice::WriteOnly);
                m_pdf = std::make_unique<QPdfWriter>(&m_bytes);
                m_pdf->setResolution(kResolucionPdf);
                m_pdf->setPageLayout(paginaA4());
                m_pdf->setTitle(documento.nombre);
                m_pdf->setCreator(QStringLiteral("Tramvale"));
                m_pintorPdf = std::make_unique<PintorDocumento>(*m_pdf);
            }
            for (int i = 0; i < documento.copias; ++i) m_pintorPdf->pintar(documento);
            return Entrega::Impreso;
        case Destino::CarpetaPdf:
            escribirArchivo(documento);
            return Entrega::Impreso;
        case Destino::VistaPrevia:
            m_retenidos.push_back(std::move(documento));
            return Entrega::Pendiente;
    }
    return Entrega::Nada;
}

bool ImpresoraQt::terminar() {
    if (m_destino == Destino::Pdf) {
        if (!m_pintorPdf) return false;
        const bool pintado = m_pintorPdf->terminar();
        m_pintorPdf.reset();
        m_pdf.reset();
        if (!pintado) throw VbError(75, Paths::writeFailureMessage(m_nombre));
        QString falla;
        if (!Paths::replaceFile(m_nombre, m_bytes.data(), &falla)) throw VbError(75, falla);
        return false;
    }
    if (m_destino != Destino::VistaPrevia || m_retenidos.empty()) return false;
    const std::vector<Documento> documentos = std::move(m_retenidos);
    m_retenidos.clear();
    m_impresion = {};
    const QString propuesto = archivoPropuesto(documentos);
    // Printed from the preview, the documents go where any print goes, one job each.
    return Dialogs().printPreview(
        m_nombre, propuesto,
        [&documentos](QPagedPaintDevice &dispositivo) {
            PintorDocumento pintor(dispositivo);
            for (const Documento &d : documentos)
                for (int i = 0; i < d.copias; ++i) pintor.pintar(d);
            if (!pintor.terminar()) throw errorImpresora();
        },
        [&] {
            return ImprimirConDialogo(m_nombre, propuesto, documentos, &m_impresion, impresoraPropuesta());
        });
}

}  // namespace platform::printer
