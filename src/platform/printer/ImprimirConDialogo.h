#pragma once

#include "platform/printer/Documento.h"
#include "platform/printer/Impresora.h"

#include <QStringList>
#include <vector>

namespace platform::printer {

// Printing documents where the user says in the print dialog (the printers of the service in
// force, listed once with the print server's bound): to a queue of the print server, each document
// one job named by it, sent as the direct print sends it, whose answer decides (a queue that takes
// nothing is ServidorCups::ColaRechazada); to the "PDF" folder, a file each; to a PDF file, written
// whole (its folder made when it is the one offered). The copies and the pages (counted over all
// the documents) are the dialog's.
//
// The dialog offers the server's default printer; without one (a silent server, or none set) the
// printer `impresoraPropuesta` or the one chosen last, when listed; else nothing, so that the user
// chooses. It never offers the file.
//
// The documents of one name that follow one another (a voucher's copies) go as one lote
// (LoteDocumento): held until every one of them reached the printer, then released together; a
// failure before that leaves none of them printed, and a release that stops midway is
// ImpresionEnParte. `impresion` receives where the documents went and the names of those that
// reached it whole, also when a failure stopped the rest: a name released before it was printed
// all the same, while a PDF file is written whole or not at all. False when the user cancelled the
// dialog. A print that went tells the cancels the server refused (DecirCancelacionesRechazadas);
// after a failure the caller tells them, after the failure.
// `archivoPropuesto` is the PDF file it offers.
bool ImprimirConDialogo(const QString &titulo, const QString &archivoPropuesto,
                        const std::vector<Documento> &documentos, ImpresionElegida *impresion = nullptr,
                        const QString &impresoraPropuesta = QString());

// One document (a report, a page of text) printed as ImprimirConDialogo prints it. It counts
// printed only when all of it went, every page and copy: a range of pages that leaves some out is
// EnParte.
enum class ResultadoDocumento { Cancelado, Entero, EnParte };
ResultadoDocumento ImprimirDocumento(const QString &titulo, const Documento &documento);
// Why a document printed in part does not count printed: "No se eligieron todas las páginas de
// Ventas: no se imprimió entero."
QString PaginasNoElegidas(const QString &nombre);

}  // namespace platform::printer
