/*
 * Replays a laid-out Documento onto a paged device, page by page, with coordinates in twips. The
 * constructor opens the painter and sets the scale, pintar may then be called repeatedly to append
 * pages, and terminar closes the painter, after which nothing more can be drawn. Within a page,
 * strokes are painted in list order, so later ones cover earlier ones.
 */
#include "platform/printer/PintorDocumento.h"

#include "platform/printer/MedidaTexto.h"
#include "platform/runtime/ErrorState.h"

#include <QPagedPaintDevice>
#include <optional>

namespace platform::printer {

namespace {

constexpr double kTwipsPorPulgada = 1440;

void pintarBarras(QPainter &pintor, const Trazo &t) {
    const double alto = MedidaTexto::alto(t.fuente);
    double x = t.x;
    // Gaps advance x just as bars do; only bars are filled.
    for (const QChar c : t.texto) {
        const double ancho = MedidaTexto::anchoElementoBarras(t.fuente, c);
        if (MedidaTexto::esBarra(c)) pintor.fillRect(QRectF(x, t.y, ancho, alto), t.color);
        x += ancho;
    }
}

// The font last set on the painter: setting a font and measuring its ascent cost more than drawing
// a short text, and a page sets the same few fonts again and again.
struct FuenteActual {
    std::optional<Fuente> fuente;
    double ascenso = 0;
};

void pintarTrazo(QPainter &pintor, const Trazo &t, FuenteActual &actual) {
    if (t.tipo == Trazo::Tipo::Imagen) {
        pintor.drawImage(QRectF(t.x, t.y, t.ancho, t.alto), t.imagen);
        return;
    }
    if (t.tipo == Trazo::Tipo::Dibujo) {
        if (!t.dibujo) return;
        pintor.save();
        pintor.translate(t.x, t.y);
        t.dibujo(pintor);
        pintor.restore();
        // What the drawing set is not the next text's.
        actual.fuente.reset();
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
    // An empty optional differs from every font, so the first text of a page, or after a drawing,
    // sets it.
    if (actual.fuente != t.fuente) {
        pintor.setFont(MedidaTexto::fuenteQt(t.fuente));
        actual.fuente = t.fuente;
        actual.ascenso = MedidaTexto::ascenso(t.fuente);
    }
    if (pintor.pen().color() != t.color) pintor.setPen(t.color);
    // drawText places the baseline, while t.y is the top of the text, hence the added ascent.
    pintor.drawText(QPointF(t.x, t.y + actual.ascenso), t.texto);
}

}  // namespace

PintorDocumento::PintorDocumento(QPagedPaintDevice &dispositivo) : m_dispositivo(dispositivo) {
    if (!m_pintor.begin(&dispositivo)) throw VbError(482, QStringLiteral("Error de impresora"));
    // At 600 dpi the factor is 600/1440, so x = 720 twips falls 300 device units in.
    m_pintor.scale(dispositivo.logicalDpiX() / kTwipsPorPulgada,
                   dispositivo.logicalDpiY() / kTwipsPorPulgada);
}

PintorDocumento::~PintorDocumento() {
    if (m_pintor.isActive()) m_pintor.end();
}

void PintorDocumento::pintar(const Documento &documento) {
    for (const Pagina &pagina : documento.paginas) {
        // The device starts with a page already open. The flag outlives the call, so a second
        // document starts on a fresh page.
        if (!m_primeraPagina) m_dispositivo.newPage();
        m_primeraPagina = false;
        pintarPagina(m_pintor, pagina);
    }
}

bool PintorDocumento::terminar() {
    return m_pintor.end();
}

void PintorDocumento::pintarPagina(QPainter &pintor, const Pagina &pagina) {
    // Starts empty for each page because the caller's painter may arrive with any font set.
    FuenteActual actual;
    for (const Trazo &t : pagina.trazos) pintarTrazo(pintor, t, actual);
}

}  // namespace platform::printer
