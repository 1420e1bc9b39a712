#include "platform/printer/PintorDocumento.h"

#include "platform/printer/MedidaTexto.h"
#include "platform/runtime/ErrorState.h"

#include <QPagedPaintDevice>

namespace platform::printer {

namespace {

constexpr double kTwipsPorPulgada = 1440;

}  // namespace

PintorDocumento::PintorDocumento(QPagedPaintDevice &dispositivo) : m_dispositivo(dispositivo) {
    if (!m_pintor.begin(&dispositivo)) throw VbError(482, QStringLiteral("Error de impresora"));
    m_pintor.scale(dispositivo.logicalDpiX() / kTwipsPorPulgada,
                   dispositivo.logicalDpiY() / kTwipsPorPulgada);
}

PintorDocumento::~PintorDocumento() {
    if (m_pintor.isActive()) m_pintor.end();
}

void PintorDocumento::pintar(const Documento &documento) {
    for (const Pagina &pagina : documento.paginas) {
        if (!m_primeraPagina) m_dispositivo.newPage();
        m_primeraPagina = false;
        for (const Trazo &t : pagina.trazos) pintar(t);
    }
}

bool PintorDocumento::terminar() {
    return m_pintor.end();
}

void PintorDocumento::pintar(const Trazo &t) {
    if (t.tipo == Trazo::Tipo::Imagen) {
        m_pintor.drawImage(QRectF(t.x, t.y, t.ancho, t.alto), t.imagen);
        return;
    }
    if (esFuenteBarras(t.fuente)) {
        pintarBarras(t);
        return;
    }
    m_pintor.setFont(MedidaTexto::fuenteQt(t.fuente));
    m_pintor.setPen(t.color);
    m_pintor.drawText(QPointF(t.x, t.y + MedidaTexto::ascenso(t.fuente)), t.texto);
}

void PintorDocumento::pintarBarras(const Trazo &t) {
    const double alto = MedidaTexto::alto(t.fuente);
    double x = t.x;
    for (const QChar c : t.texto) {
        const double ancho = MedidaTexto::anchoElementoBarras(t.fuente, c);
        if (MedidaTexto::esBarra(c)) m_pintor.fillRect(QRectF(x, t.y, ancho, alto), t.color);
        x += ancho;
    }
}

}  // namespace platform::printer
