#include "platform/printer/PintorDocumento.h"

#include "platform/printer/MedidaTexto.h"
#include "platform/runtime/ErrorState.h"

#include <QPagedPaintDevice>

namespace platform::printer {

namespace {

constexpr double kTwipsPorPulgada = 1440;

void pintarBarras(QPainter &pintor, const Trazo &t) {
    const double alto = MedidaTexto::alto(t.fuente);
    double x = t.x;
    for (const QChar c : t.texto) {
        const double ancho = MedidaTexto::anchoElementoBarras(t.fuente, c);
        if (MedidaTexto::esBarra(c)) pintor.fillRect(QRectF(x, t.y, ancho, alto), t.color);
        x += ancho;
    }
}

void pintarTrazo(QPainter &pintor, const Trazo &t) {
    if (t.tipo == Trazo::Tipo::Imagen) {
        pintor.drawImage(QRectF(t.x, t.y, t.ancho, t.alto), t.imagen);
        return;
    }
    if (t.tipo == Trazo::Tipo::Rectangulo) {
        pintor.fillRect(QRectF(t.x, t.y, t.ancho, t.alto), t.color);
        return;
    }
    if (esFuenteBarras(t.fuente)) {
        pintarBarras(pintor, t);
        return;
    }
    pintor.setFont(MedidaTexto::fuenteQt(t.fuente));
    pintor.setPen(t.color);
    pintor.drawText(QPointF(t.x, t.y + MedidaTexto::ascenso(t.fuente)), t.texto);
}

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
        pintarPagina(m_pintor, pagina);
    }
}

bool PintorDocumento::terminar() {
    return m_pintor.end();
}

void PintorDocumento::pintarPagina(QPainter &pintor, const Pagina &pagina) {
    for (const Trazo &t : pagina.trazos) pintarTrazo(pintor, t);
}

}  // namespace platform::printer
