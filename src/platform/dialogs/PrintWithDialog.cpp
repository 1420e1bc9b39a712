#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

VbError archivoNoEscrito(const QString &ruta) {
    return VbError(75, Paths::writeFailureMessage(ruta));
}

}  // namespace

bool printWithDialog(DialogService &dialogs, const QString &title, const QString &proposedFile,
                     const std::function<void(QPagedPaintDevice &)> &paint) {
    QPrinter papel(QPrinter::HighResolution);
    const QString predeterminada = QPrinterInfo::defaultPrinterName();
    if (!predeterminada.isEmpty()) papel.setPrinterName(predeterminada);
    // Where a dialog names the file after the document, the name is the proposed file's.
    papel.setDocName(proposedFile.isEmpty() ? title : QFileInfo(proposedFile).completeBaseName());
    if (!dialogs.choosePrinter(papel, proposedFile)) return false;

    const bool aArchivo = papel.outputFormat() == QPrinter::PdfFormat && !papel.outputFileName().isEmpty();
    if (!aArchivo) {
        paint(papel);
        return true;
    }
    const QString destino = Paths::resolve(papel.outputFileName());
    if (!Paths::writeFailureReason(destino).isEmpty()) throw archivoNoEscrito(destino);
    // Drawn in memory on the chosen paper and written whole through the checked path: the printer's
    // own PDF file would not tell a full disk, and a failed print never leaves half a file.
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&bytes);
        pdf.setResolution(papel.resolution());
        pdf.setPageLayout(papel.pageLayout());
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Tramvale"));
        try {
            paint(pdf);
        } catch (const VbError &) {
            throw archivoNoEscrito(destino);
        }
    }
    QString falla;
    if (!Paths::replaceFile(destino, bytes.data(), &falla)) throw VbError(75, falla);
    return true;
}

bool previewThenPrint(DialogService &dialogs, const std::function<bool()> &showPreview, const QString &title,
                      const QString &proposedFile, const std::function<void(QPagedPaintDevice &)> &paint) {
    while (showPreview())
        if (printWithDialog(dialogs, title, proposedFile, paint)) return true;
    return false;
}

}  // namespace platform
