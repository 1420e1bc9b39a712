#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"

#include <QFile>
#include <QFileInfo>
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
    // Drawn beside the file and renamed over it, so a failed print never leaves half a file.
    const QString temporal = Paths::temporaryBeside(destino);
    papel.setOutputFileName(temporal);
    try {
        paint(papel);
    } catch (const VbError &) {
        QFile::remove(temporal);
        throw archivoNoEscrito(destino);
    }
    if (!Paths::publish(temporal, destino, Paths::Publish::Replace)) throw archivoNoEscrito(destino);
    return true;
}

}  // namespace platform
