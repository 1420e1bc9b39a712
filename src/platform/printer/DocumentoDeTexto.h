#pragma once

#include "platform/printer/Documento.h"

class QTextDocument;

namespace platform::printer {

// A formatted text (an HTML page) as a document of A4 pages, laid out as a browser prints it:
// 2 cm margins, the text broken into pages. Laid out once, for a device of 96 dots an inch, so it
// breaks alike on every machine and printer; each page is drawn from that layout.
Documento DocumentoDeTexto(const QTextDocument &texto, const QString &nombre);

}  // namespace platform::printer
