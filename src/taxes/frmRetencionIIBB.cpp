/*
 * Builds the window by hand from twip coordinates and keeps its amount box in step with the
 * withholding code, whether typed or picked from a search. Datos has to be filled before the first
 * show, because loading copies its code and date into the boxes and has it work out the amount.
 * After that the boxes lead: a new code goes through Datos.CalcularMonto, and accepting hands over
 * the text then in the amount box, not a fresh calculation. The handlers Qt calls run inside
 * sinExcepciones, so a VbError ends as a message.
 */
#include "taxes/frmRetencionIIBB.h"

#include "common/basFuncionesCompartidasADOVentanas.h"
#include "common/basVornCommonDecimales.h"
#include "controls/InputBox.h"
#include "controls/Twips.h"
#include "controls/basVornCommon.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/ErrorState.h"
#include "platform/runtime/Format.h"
#include "session/MsgBoxTraducido.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using controls::APixeles;

namespace {

// Positions and sizes are given in twips. With ancho left at 0 the control keeps its own size and
// alto is ignored, as happens with the three labels.
void ubicar(QWidget *control, int x, int y, int ancho = 0, int alto = 0) {
    control->move(APixeles(x), APixeles(y));
    if (ancho > 0) control->resize(APixeles(ancho), APixeles(alto));
}

// No exception may cross Qt's event loop: a failure is shown and left in the error state.
template <typename Accion>
void sinExcepciones(Accion accion) {
    try {
        accion();
    } catch (const platform::VbError &e) {
        platform::ErrorState::set(e);
        mMainTramvale::MsgBoxTraducido(e.description(), platform::MsgStyle::Exclamation);
    }
}

}  // namespace

frmRetencionIIBB::frmRetencionIIBB(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRetencionIIBB"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(APixeles(6405), APixeles(2325));
    setPalette(QPalette(QColor(192, 192, 192)));
    setAutoFillBackground(true);
    Frame1 = new QGroupBox(this);
    ubicar(Frame1, 0, 0, 6360, 1605);
    const char *const etiquetas[] = {"&Fecha:", "&Código de Retención:", "&Monto de Retención:"};
    const int alturas[] = {345, 750, 1125};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(QString::fromUtf8(etiquetas[i]), Frame1);
        ubicar(Label1[i], 150, alturas[i]);
    }
    medFecha = new QLineEdit(Frame1);
    medFecha->setInputMask(QStringLiteral("99/99/9999"));
    ubicar(medFecha, 1770, 300, 1200, 285);
    txtCodRet = new QLineEdit(Frame1);
    txtCodRet->setMaxLength(3);
    txtCodRet->setStyleSheet(QStringLiteral("background: white; color: #404040;"));
    ubicar(txtCodRet, 1770, 720, 570, 285);
    // Lets eventFilter see the box lose the focus without a subclass of QLineEdit.
    txtCodRet->installEventFilter(this);
    cmdFind = new QToolButton(Frame1);
    cmdFind->setText(QStringLiteral("..."));
    ubicar(cmdFind, 2350, 735, 300, 300);
    lblNomRet = new QLabel(Frame1);
    QFont negrita(QStringLiteral("Arial"), 10);
    negrita.setBold(true);
    lblNomRet->setFont(negrita);
    ubicar(lblNomRet, 2775, 690, 3330, 420);
    txtMonto = new InputBox(Frame1);
    txtMonto->SetCaption(QString());
    txtMonto->SetAlignment(2);
    ubicar(txtMonto, 1800, 1080, 1335, 315);
    const char *const botones[] = {"&Aceptar", "&Cancelar"};
    for (int i = 0; i < 2; ++i) {
        cmdBotones[i] = new QPushButton(QString::fromUtf8(botones[i]), this);
        ubicar(cmdBotones[i], 1920 + 1200 * i, 1875, 1095, 375);
        // i is captured by value because the click comes long after the loop has ended; the inner
        // lambda may capture by reference since it runs at once.
        connect(cmdBotones[i], &QPushButton::clicked, this,
                [this, i] { sinExcepciones([&] { cmdBotones_Click(i); }); });
    }
    connect(cmdFind, &QToolButton::clicked, this, [this] { sinExcepciones([&] { cmdFind_Click(); }); });
}

void frmRetencionIIBB::Cargar() {
    // Set before the rest, so a caller that runs Cargar and then shows the window loads it once,
    // and a load that fails halfway is not repeated at the next show.
    m_cargado = true;
    basFuncionesCompartidasADO::CentrarFormulario(this);
    txtMonto->SetDecimales(basVornCommon::Decimales());
    // In automatic mode there is no code to choose: its controls are hidden and the return comes
    // before code, date and amount are filled from Datos.
    if (Datos.RetencionAutomatica) {
        for (QWidget *w : std::initializer_list<QWidget *>{Label1[1], txtCodRet, cmdFind}) w->hide();
        setWindowTitle(QStringLiteral("Retencion IIBB - Pcia. Bs.As."));
        return;
    }
    // setText cuts the code to the three characters the box admits, and the amount below is worked
    // out from what the box then holds.
    txtCodRet->setText(QString::number(Datos.CodReten));
    medFecha->setText(platform::Format(QVariant(Datos.Fecha), QStringLiteral("dd/mm/yyyy")));
    ActualizarMonto();
}

void frmRetencionIIBB::ActualizarMonto() {
    // Replaces whatever the amount box holds, so an amount typed by hand lasts only until the next
    // recalculation.
    txtMonto->SetText(
        platform::Format(Datos.CalcularMonto(txtCodRet->text()), basVornCommon::FormatoGeneral()));
}

void frmRetencionIIBB::cmdFind_Click() {
    const QString elegido = basVornCommon::AbrirBusqueda(
        QStringLiteral("SELECT IdRetencion, Nombre FROM RetencionesIIBB"), QString(),
        QStringLiteral("idRetencion"), QStringLiteral("Nombre"), QStringLiteral("Nombre"), false, true);
    // A code set from here causes no loss of focus in the box, hence the explicit recalculation
    // that follows.
    txtCodRet->setText(elegido);
    ActualizarMonto();
}

void frmRetencionIIBB::cmdBotones_Click(int Index) {
    // If either call throws, close() is not reached: the message is shown and the window stays
    // open.
    if (Index == 0) {
        MontoRetencionIIBB::Aceptar(txtMonto->Text());
    } else if (Index == 1) {
        MontoRetencionIIBB::Cancelar();
    } else {
        return;
    }
    close();
}

void frmRetencionIIBB::showEvent(QShowEvent *event) {
    if (!m_cargado) sinExcepciones([&] { Cargar(); });
    QDialog::showEvent(event);
}

bool frmRetencionIIBB::eventFilter(QObject *watched, QEvent *event) {
    // The event is only watched, then passed to the base class, so the box still does its own
    // focus handling.
    if (watched == txtCodRet && event->type() == QEvent::FocusOut) sinExcepciones([&] { ActualizarMonto(); });
    return QDialog::eventFilter(watched, event);
}
