/*
 * Shows a message window while the caller's own work goes on, with no modal loop. Mostrar centres
 * it and Mensaje changes its text, both painting at once instead of waiting for the event loop;
 * Cerrar takes it down. For a wait that can be ended, PermitirCancelar shows the button; a press
 * of it or of the close box sets m_cancelado, and the caller has to read Cancelado() and stop by
 * itself.
 */
#include "controls/frmMess.h"

#include "controls/InstanciaCompartida.h"
#include "controls/TeclasVb.h"
#include "controls/Twips.h"
#include "platform/dialogs/HeldDialogs.h"
#include "platform/runtime/ErrorState.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

using controls::APixeles;

namespace {

// Built at the first call and not at program start, since a QPixmap needs the application object
// to exist.
QPixmap &LogoCompartido() {
    static QPixmap logo;
    return logo;
}

QLabel *NuevaLinea(QWidget *padre, int top, int alto, const QFont &fuente) {
    auto *linea = new QLabel(padre);
    linea->setGeometry(APixeles(120), APixeles(top), APixeles(5445), APixeles(alto));
    linea->setAlignment(Qt::AlignCenter);
    linea->setFont(fuente);
    QPalette paleta = linea->palette();
    paleta.setColor(QPalette::WindowText, Qt::black);
    linea->setPalette(paleta);
    return linea;
}

}  // namespace

frmMess::frmMess(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setModal(false);
    setFixedSize(APixeles(7455), APixeles(1755));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(paleta);
    setAutoFillBackground(true);

    imgLogo = new QLabel(this);
    imgLogo->setGeometry(APixeles(90), APixeles(120), APixeles(1500), APixeles(1500));
    imgLogo->setScaledContents(true);
    imgLogo->setPixmap(LogoCompartido());
    Frame1 = new QFrame(this);
    Frame1->setGeometry(APixeles(1680), APixeles(110), APixeles(5655), APixeles(1455));
    Frame1->setFrameShape(QFrame::Box);
    QFont negrita(QStringLiteral("MS Sans Serif"));
    negrita.setPointSizeF(9.75);
    negrita.setBold(true);
    Label1 = NuevaLinea(Frame1, 650, 500, negrita);
    Label1->setText(QStringLiteral("Mess"));
    Label2 = NuevaLinea(Frame1, 1100, 285, font());
    prBar = new QProgressBar(this);
    prBar->setGeometry(0, APixeles(1800), APixeles(7545), APixeles(195));
    prBar->hide();
    cmdCancelar = new QPushButton(QStringLiteral("Cancelar"), Frame1);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    cmdCancelar->setGeometry(APixeles(4335), APixeles(90), APixeles(1215), APixeles(375));
    cmdCancelar->hide();
    // The click only records the request. The button is then disabled until PermitirCancelar
    // enables it again.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        m_cancelado = true;
        cmdCancelar->setEnabled(false);
    });
}

// Needed for each wait that can be ended, because hideEvent hides the button. The request is reset
// here and not on closing, so it can still be read after Cerrar.
void frmMess::PermitirCancelar() {
    m_cancelado = false;
    cmdCancelar->setEnabled(true);
    cmdCancelar->show();
}

void frmMess::hideEvent(QHideEvent *event) {
    cmdCancelar->hide();
    QDialog::hideEvent(event);
}

frmMess &frmMess::Instancia() {
    return controls::InstanciaCompartida<frmMess>();
}

void frmMess::SetLogo(const QPixmap &logo) {
    LogoCompartido() = logo;
    // The window may already be open with no logo: start-up writes its message line first.
    Instancia().imgLogo->setPixmap(logo);
}

void frmMess::Mostrar() {
    // With a free area of 1920 by 1040 from (0, 0) and a window of 497 by 117, the centres are
    // (959, 519) and (248, 58), so the window goes to (711, 461).
    if (QScreen *pantalla = QApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    show();
    repaint();
    platform::ErrorState::clear();
}

void frmMess::Cerrar() {
    // close() runs closeEvent before it returns, so the flag covers just this call and lets it
    // through while the button is shown.
    m_cerrando = true;
    close();
    m_cerrando = false;
}

void frmMess::closeEvent(QCloseEvent *event) {
    if (m_cerrando || cmdCancelar->isHidden()) {
        QDialog::closeEvent(event);
        return;
    }
    // The wait goes on until it sees the request, and then closes the window itself: hidden now,
    // it would leave the main window waiting with nothing to say why.
    if (cmdCancelar->isEnabled()) cmdCancelar->click();
    event->ignore();
}

void frmMess::Mensaje(const QString &sMensaje) {
    Label1->setText(sMensaje);
    Label1->repaint();
}

bool frmMess::event(QEvent *event) {
    const bool resultado = QDialog::event(event);
    // Paints before the caller's work goes on.
    if (event->type() == QEvent::WindowActivate) platform::serveEvents();
    return resultado;
}

void frmMess::keyPressEvent(QKeyEvent *event) {
    if (!m_exitOnEsc) {
        // Esc would otherwise reject the dialog; the window takes no input unless allowed.
        event->accept();
        return;
    }
    if (controls::TeclasVb::CodigoTecla(*event) == controls::TeclasVb::Escape) {
        // Comes without m_cerrando: while the button is shown, closeEvent turns this into a press
        // of it and the window stays.
        close();
    } else {
        Label2->setText(QStringLiteral("Pulse ESC para continuar..."));
    }
    event->accept();
}
