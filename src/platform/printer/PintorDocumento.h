#pragma once

#include "platform/printer/Documento.h"

#include <QPainter>

class QPagedPaintDevice;

namespace platform::printer {

// Draws documents on a paged device (a printer, a PDF, a preview), one page after another, the
// device's units scaled to twips.
class PintorDocumento {
public:
    // Error 482 when the device cannot be painted on.
    explicit PintorDocumento(QPagedPaintDevice &dispositivo);
    ~PintorDocumento();
    PintorDocumento(const PintorDocumento &) = delete;
    PintorDocumento &operator=(const PintorDocumento &) = delete;

    void pintar(const Documento &documento);
    // Draws one page with a painter already scaled to twips (a screen view of the pages).
    static void pintarPagina(QPainter &pintor, const Pagina &pagina);
    // Ends the painting; false when the device failed to take it.
    bool terminar();

private:
    QPagedPaintDevice &m_dispositivo;
    QPainter m_pintor;
    bool m_primeraPagina = true;
};

}  // namespace platform::printer
