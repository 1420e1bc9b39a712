#pragma once

#include "platform/printer/Documento.h"

#include <QStringList>
#include <vector>

namespace platform::printer {

// Printing documents where the user says in the print dialog (the printers of the service in
// force, listed with the print server's bound): to a queue of the print server, each document one
// job named by it, sent as the direct print sends it, whose answer decides (a queue that takes
// nothing is ServidorCups::ColaRechazada); to the "PDF" folder, a file each; to a PDF file, written
// whole. The copies and the pages (counted over all the documents) are the dialog's. `impresos`
// receives the names of the documents that reached paper, also when a refusal stopped the rest.
// False when the user cancelled the dialog. `archivoPropuesto` is the PDF file it offers.
bool ImprimirConDialogo(const QString &titulo, const QString &archivoPropuesto,
                        const std::vector<Documento> &documentos, QStringList *impresos = nullptr);

}  // namespace platform::printer
