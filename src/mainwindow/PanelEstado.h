#pragma once

#include <QLabel>

// A panel of the main window's status bar. A note wider than the panel shows as much as fits, ending
// in "…", and the whole note (or the longer explanation it was given) is in its tooltip: nothing is
// cut without a way to read it, whatever the width of the window.
class PanelEstado : public QLabel {
public:
    explicit PanelEstado(QWidget *padre);

    // The note, and what the tooltip says of it (empty: the note itself when it does not fit).
    void Mostrar(const QString &nota, const QString &detalle = QString());
    QString Nota() const { return m_nota; }
    QString Detalle() const { return m_detalle; }

    // The panel may shrink below its note: the note is shortened to the room left.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *evento) override;

private:
    void Ajustar();

    QString m_nota;
    QString m_detalle;
};
