/*
 * Asks for an access code and leaves the verdict to the caller. Each showing empties the box; the
 * Aceptar button and Enter lead to Aceptar, the Cancelar button and Esc to Cancelar, and both
 * record the way out in m_keyPressed before they close the dialog. Accepted means only that a code
 * was submitted, so the caller still has to ask CodigoValido(). A first code is stored during
 * Aceptar, before the dialog closes.
 */
#include "controls/frmPassword.h"

#include "common/basFuncionesCompartidasADOVentanas.h"
#include "platform/crypto/ClaveHash.h"
#include "platform/dialogs/DialogService.h"
#include "platform/files/Paths.h"
#include "platform/runtime/ErrorState.h"
#include "session/MsgBoxTraducido.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

// A plain drawing of a key, in place of the family's picture.
QPixmap DibujoLlave() {
    QPixmap imagen(48, 48);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 110, 20), 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(14, 14), 9, 9);
    // The line starts at the ring's edge: a radius of 9 from (14, 14) reaches about (20.4, 20.4)
    // on the diagonal.
    p.drawLine(QPointF(20, 20), QPointF(42, 42));
    p.drawLine(QPointF(34, 34), QPointF(40, 28));
    p.drawLine(QPointF(39, 39), QPointF(44, 34));
    return imagen;
}

}  // namespace

frmPassword::frmPassword(QWidget *parent)
    : QDialog(parent),
      imgKeys(new QLabel(this)),
      lblPassword(new QLabel(QStringLiteral("Ingrese su Contraseña:"), this)),
      txtPassword(new QLineEdit(this)),
      cmdAceptar(new QPushButton(QStringLiteral("&Aceptar"), this)),
      cmdCancelar(new QPushButton(QStringLiteral("&Cancelar"), this)) {
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Área Restringida"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    imgKeys->setObjectName(QStringLiteral("imgKeys"));
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    cmdAceptar->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    imgKeys->setPixmap(DibujoLlave());
    txtPassword->setEchoMode(QLineEdit::Password);
    // Buttons in a QDialog are auto-default unless told otherwise, and one of them would take
    // Enter for itself. Here the key is left to keyPressEvent.
    cmdAceptar->setAutoDefault(false);
    cmdCancelar->setAutoDefault(false);

    auto *grilla = new QGridLayout(this);
    grilla->addWidget(imgKeys, 0, 0, 2, 1, Qt::AlignTop);
    grilla->addWidget(lblPassword, 0, 1, 1, 2);
    grilla->addWidget(txtPassword, 1, 1, 1, 2);
    grilla->addWidget(cmdAceptar, 2, 1);
    grilla->addWidget(cmdCancelar, 2, 2);
    // The window keeps to the size its layout asks for, so a longer text from SetLabel widens it.
    grilla->setSizeConstraint(QLayout::SetFixedSize);
    txtPassword->setMinimumWidth(220);

    connect(cmdAceptar, &QPushButton::clicked, this, &frmPassword::Aceptar);
    connect(cmdCancelar, &QPushButton::clicked, this, &frmPassword::Cancelar);

    basFuncionesCompartidasADO::CentrarFormulario(this);
    m_ini.setPath(platform::Paths::join(platform::Paths::programFolder(), QStringLiteral("\\Set.ini")));
    m_ini.setSection(QStringLiteral("Horarios"));
    m_ini.setKey(QStringLiteral("Password"));
}

QString frmPassword::Password() const {
    return txtPassword->text();
}

// Lasts only while the prompt is up: a text set before showing is erased by Activar.
void frmPassword::SetPassword(const QString &value) {
    txtPassword->setText(value);
}

QString frmPassword::Title() const {
    return windowTitle();
}

void frmPassword::SetTitle(const QString &value) {
    setWindowTitle(value);
}

QString frmPassword::Label() const {
    return lblPassword->text();
}

void frmPassword::SetLabel(const QString &value) {
    // Only the last character counts: "Clave" becomes "Clave:", "Clave:" stays, and an empty text
    // becomes ":".
    lblPassword->setText(value.endsWith(QLatin1Char(':')) ? value : value + QLatin1Char(':'));
}

bool frmPassword::CodigoValido() const {
    return platform::ClaveHash::Verificar(Password(), m_ini.Value());
}

bool frmPassword::ClaveDaniada() const {
    // Trimmed, so an entry of blanks alone counts as empty, not damaged, and GuardarPrimerCodigo
    // can still fill it.
    const QString guardada = m_ini.Value().trimmed();
    return !guardada.isEmpty() && !platform::ClaveHash::EsHash(guardada);
}

// Only an empty key takes a code from the prompt: whatever else it holds was put there by someone,
// and the next person to type would otherwise choose the code.
void frmPassword::GuardarPrimerCodigo() {
    if (Password().isEmpty() || !m_ini.Value().trimmed().isEmpty()) return;
    const QString hash = platform::ClaveHash::Derivar(Password());
    // An empty result from Derivar is not written, and the entry stays as it was.
    if (!hash.isEmpty()) m_ini.setValue(hash);
}

// A VbError while the entry is read or written does not keep the prompt open: it is cleared, and
// the dialog still ends as Accepted. If the reading itself fails, daniada stays false and no
// message appears. The message for a damaged entry comes before done(), while the prompt is still
// up.
void frmPassword::Aceptar() {
    m_keyPressed = Acepto;
    bool daniada = false;
    try {
        daniada = ClaveDaniada();
        if (!daniada) GuardarPrimerCodigo();
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
    if (daniada)
        mMainTramvale::MsgBoxTraducido(MensajeClaveDaniada, platform::MsgStyle::Exclamation, QString());
    done(QDialog::Accepted);
}

void frmPassword::Cancelar() {
    m_keyPressed = Cancelo;
    done(QDialog::Rejected);
}

void frmPassword::Activar() {
    txtPassword->clear();
    txtPassword->setFocus();
}

// The close box hides the prompt without an answer: KeyPressed stays as it was.
void frmPassword::reject() {
    // The dialog's result is Rejected, as after Cancelar; only Cancelar also sets KeyPressed to 3.
    QDialog::reject();
}

void frmPassword::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Aceptar();
            return;
        case Qt::Key_Escape:
            // Handled here because QDialog would send Esc to reject(), which records no answer.
            Cancelar();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void frmPassword::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    Activar();
}
