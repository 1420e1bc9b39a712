/*
 * Shows painted pages above a row of buttons, in a window sized to the screen's work area. The
 * constructor wires zooming and closing but leaves imprimir unconnected: the opener connects it,
 * calls imprimiendo around the print and accepts the dialog itself.
 */
#include "platform/dialogs/VentanaVistaPrevia.h"

#include "platform/printer/ServidorCups.h"
#include "platform/runtime/ErrorState.h"

#include <QDialogButtonBox>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {

VentanaVistaPrevia::VentanaVistaPrevia(const QString &titulo,
                                       const std::function<void(QPagedPaintDevice &)> &pintar,
                                       const QRect &areaDisponible, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("VistaPrevia"));
    setWindowTitle(titulo);
    {
        // Lives just for this block, so only the building of this printer is covered.
        const printer::ServidorCups::SinServidor sinServidor;
        m_pantalla = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    m_vista = new QPrintPreviewWidget(m_pantalla.get(), this);
    m_vista->setObjectName(QStringLiteral("vista"));
    // The function is captured by copy because the signal comes after the constructor has
    // returned, when the reference could be gone.
    connect(m_vista, &QPrintPreviewWidget::paintRequested, this, [pintar](QPrinter *printer) {
        // A signal handler: a failure is recorded, never thrown through Qt.
        try {
            pintar(*printer);
        } catch (const VbError &e) {
            ErrorState::set(e);
        }
    });
    auto *botones = new QDialogButtonBox(this);
    imprimir = botones->addButton(QStringLiteral("Imprimir..."), QDialogButtonBox::AcceptRole);
    cerrar = botones->addButton(QStringLiteral("Cerrar"), QDialogButtonBox::RejectRole);
    acercar = botones->addButton(QStringLiteral("Acercar"), QDialogButtonBox::ActionRole);
    alejar = botones->addButton(QStringLiteral("Alejar"), QDialogButtonBox::ActionRole);
    imprimir->setObjectName(QStringLiteral("imprimir"));
    cerrar->setObjectName(QStringLiteral("cerrar"));
    acercar->setObjectName(QStringLiteral("acercar"));
    alejar->setObjectName(QStringLiteral("alejar"));
    connect(acercar, &QPushButton::clicked, m_vista, [this] { m_vista->zoomIn(); });
    connect(alejar, &QPushButton::clicked, m_vista, [this] { m_vista->zoomOut(); });
    // Reaches the override below, since reject is virtual.
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *capas = new QVBoxLayout(this);
    capas->addWidget(m_vista, 1);
    capas->addWidget(botones);
    // The whole page at first, whatever room the screen left; "Acercar" brings it closer.
    m_vista->fitInView();
    setGeometry(Geometria(areaDisponible));
}

// An area of 1366 by 728 at the origin leaves 1350 by 688 inside the frame, so the window is 900
// by 688 at x = 8 + 225 = 233 and y = 32; with the 8 of the lower border it ends exactly at 728.
QRect VentanaVistaPrevia::Geometria(const QRect &area) {
    if (area.isEmpty()) return QRect(0, 0, kAncho, kAlto);
    const int libreAncho = area.width() - 2 * kBorde;
    const int libreAlto = area.height() - kBarraTitulo - kBorde;
    const int ancho = qMin(kAncho, libreAncho), alto = qMin(kAlto, libreAlto);
    return QRect(area.x() + kBorde + (libreAncho - ancho) / 2,
                 area.y() + kBarraTitulo + (libreAlto - alto) / 2, ancho, alto);
}

void VentanaVistaPrevia::imprimiendo(bool si) {
    m_imprimiendo = si;
    for (QPushButton *b : {imprimir, cerrar, acercar, alejar}) b->setEnabled(!si);
}

void VentanaVistaPrevia::reject() {
    // Esc and the close box also arrive here in QDialog, so disabling the buttons would not be
    // enough. accept() is not held back.
    if (!m_imprimiendo) QDialog::reject();
}

}  // namespace platform
