/*
 * Shows a finished report run in a scroll area, with the group tree at its side. The viewer owns
 * the result and lends the page widget a pointer to it, so a new result must be stored before that
 * widget is told to redraw. The page widget derives its scale from its own width and its minimum
 * height from the number of pages, which is what gives the scroll area its length.
 */
#include "platform/report/VisorInforme.h"

#include "platform/printer/PintorDocumento.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <algorithm>

namespace platform::report {

// The pages, drawn as white sheets with a gap between them; only the ones in view are painted, so
// a long report scrolls as quickly as a short one.
class PaginasInforme : public QWidget {
public:
    explicit PaginasInforme(QWidget *parent) : QWidget(parent) {}

    // The result is borrowed: it must stay alive and in place while this widget can paint.
    void mostrar(const ResultadoInforme *r) {
        m_r = r;
        ajustar(width());
    }

    void ajustar(int ancho) {
        if (!m_r || m_r->pagina.isEmpty()) return;
        // Pixels per twip with a margin on both sides: a page 11906 wide in a widget of 900 gives
        // 876 / 11906, about 0.074.
        m_escala = double(ancho - 2 * kMargen) / m_r->pagina.width();
        const int paginas = int(m_r->documento.paginas.size());
        setMinimumHeight(int(paginas * (altoPagina() + kMargen)) + kMargen);
        update();
    }

protected:
    void resizeEvent(QResizeEvent *) override { ajustar(width()); }

    void paintEvent(QPaintEvent *evento) override {
        QPainter pintor(this);
        pintor.fillRect(evento->rect(), QColor(0x80, 0x80, 0x80));
        if (!m_r || m_escala <= 0) return;
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setRenderHint(QPainter::TextAntialiasing);
        const double paso = altoPagina() + kMargen;
        // Each page and the gap below it take one step, so a division finds the first page to
        // paint and the loop stops past the lower edge.
        const int primera = std::max(0, int((evento->rect().top() - kMargen) / paso));
        for (int p = primera; p < int(m_r->documento.paginas.size()); ++p) {
            const double y = kMargen + p * paso;
            if (y > evento->rect().bottom()) break;
            const QRectF hoja(kMargen, y, m_r->pagina.width() * m_escala, altoPagina());
            pintor.fillRect(hoja, Qt::white);
            pintor.save();
            pintor.translate(hoja.topLeft());
            pintor.scale(m_escala, m_escala);
            // Set after scaling, so the clip is in twips and keeps strokes from spilling over the
            // sheet's edge.
            pintor.setClipRect(QRectF(QPointF(0, 0), m_r->pagina));
            printer::PintorDocumento::pintarPagina(pintor, m_r->documento.paginas[std::size_t(p)]);
            pintor.restore();
        }
    }

private:
    static constexpr int kMargen = 12;
    double altoPagina() const { return m_r->pagina.height() * m_escala; }

    const ResultadoInforme *m_r = nullptr;
    double m_escala = 0;
};

VisorInforme::VisorInforme(QWidget *parent)
    : QWidget(parent),
      m_arbol(new QListWidget(this)),
      m_desplazamiento(new QScrollArea(this)),
      m_paginas(new PaginasInforme(m_desplazamiento)) {
    m_arbol->setObjectName(QStringLiteral("arbol"));
    m_arbol->setMaximumWidth(220);
    m_arbol->hide();
    m_desplazamiento->setWidget(m_paginas);
    // Makes the pages follow the viewport's width, which triggers their rescaling on resize.
    m_desplazamiento->setWidgetResizable(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_arbol);
    layout->addWidget(m_desplazamiento, 1);
}

void VisorInforme::mostrar(ResultadoInforme resultado) {
    m_resultado = std::move(resultado);
    m_arbol->clear();
    m_arbol->addItems(m_resultado.arbol);
    m_paginas->mostrar(&m_resultado);
}

bool VisorInforme::arbolVisible() const {
    // Asks for the hidden flag, as isVisible() would be false until the window itself is shown.
    return !m_arbol->isHidden();
}

void VisorInforme::setArbolVisible(bool visible) {
    m_arbol->setVisible(visible);
}

}  // namespace platform::report
