/*
 * A label that keeps the whole note apart from the text it shows, and shortens it again from the
 * original on each new note or resize.
 */
#include "mainwindow/PanelEstado.h"

#include <QFontMetrics>

PanelEstado::PanelEstado(QWidget *padre) : QLabel(padre) {}

void PanelEstado::Mostrar(const QString &nota, const QString &detalle) {
    m_nota = nota;
    m_detalle = detalle;
    updateGeometry();
    Ajustar();
}

QSize PanelEstado::minimumSizeHint() const {
    return QSize(0, QLabel::minimumSizeHint().height());
}

QSize PanelEstado::sizeHint() const {
    const int margen = contentsMargins().left() + contentsMargins().right() + 2 * margin();
    // Measured on the whole note, not on the shortened text, so the panel can ask for its full
    // width again after it was narrowed.
    return QSize(fontMetrics().horizontalAdvance(m_nota) + margen, QLabel::sizeHint().height());
}

void PanelEstado::resizeEvent(QResizeEvent *evento) {
    QLabel::resizeEvent(evento);
    Ajustar();
}

void PanelEstado::Ajustar() {
    const QString visible = fontMetrics().elidedText(m_nota, Qt::ElideRight, contentsRect().width());
    setText(visible);
    setToolTip(!m_detalle.isEmpty() ? m_detalle : visible != m_nota ? m_nota : QString());
}
