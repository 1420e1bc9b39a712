#pragma once

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPrintPreviewWidget;
class QPushButton;

namespace platform {

// "Vista Previa": the pages fill the window above its buttons "Imprimir...", "Cerrar", "Acercar" and
// "Alejar". The window takes its usual size where the work area of the screen allows it and
// otherwise fits in it, centred, so its buttons are never off the screen.
class VentanaVistaPrevia : public QDialog {
public:
    // `areaDisponible`: the screen's work area (an empty one leaves the usual size).
    VentanaVistaPrevia(const QString &titulo, const std::function<void(QPagedPaintDevice &)> &pintar,
                       const QRect &areaDisponible, QWidget *parent = nullptr);

    // The usual size, and what a window frame takes around the window's own area.
    static constexpr int kAncho = 900, kAlto = 1000;
    static constexpr int kBorde = 8, kBarraTitulo = 32;
    // The window's own area in the work area, with room for its frame around it.
    static QRect Geometria(const QRect &areaDisponible);

    QPushButton *imprimir, *cerrar, *acercar, *alejar;

    // While its print runs the window stays: its buttons rest, and Esc or the close box do nothing.
    void imprimiendo(bool si);
    void reject() override;

private:
    bool m_imprimiendo = false;
    // Only draws the pages: made reaching no print server (ServidorCups::SinServidor).
    std::unique_ptr<QPrinter> m_pantalla;
    QPrintPreviewWidget *m_vista;
};

}  // namespace platform
