/*
 * Asks for a date and returns it as text in TextoCompartido. Enter leads to Aceptar and Esc to
 * Cancelar, whether the key is caught in the box or by the dialog, and both finish in done(),
 * which refuses to close while the date is not valid.
 */
#include "controls/frmInputFecha.h"

#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "session/MsgBoxTraducido.h"
#include "session/TextosCompartidos.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

frmInputFecha::frmInputFecha(QWidget *parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("Label1"), this)), medFecha(new QLineEdit(this)) {
    setObjectName(QStringLiteral("frmInputFecha"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    medFecha->setObjectName(QStringLiteral("medFecha"));
    // Each 9 demands a digit, so hasAcceptableInput() is false until all eight are typed.
    medFecha->setInputMask(QStringLiteral("99/99/9999;_"));
    medFecha->setAlignment(Qt::AlignCenter);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(Label1);
    columna->addWidget(medFecha, 0, Qt::AlignHCenter);
    columna->setSizeConstraint(QLayout::SetFixedSize);
    Label1->setMinimumWidth(240);
    medFecha->installEventFilter(this);
}

// The mask only proves that the digits are there; IsDate judges whether they form a date.
bool frmInputFecha::FechaValida() const {
    return medFecha->hasAcceptableInput() && platform::IsDate(medFecha->text());
}

void frmInputFecha::AvisarFechaIncorrecta() {
    mMainTramvale::MsgBoxTraducido(MensajeFechaIncorrecta, platform::MsgStyle::Exclamation, QString());
}

// The check comes before the assignment so that a rejected entry does not overwrite
// TextoCompartido, although done() checks again.
void frmInputFecha::Aceptar() {
    if (!FechaValida()) {
        AvisarFechaIncorrecta();
        return;
    }
    TextoCompartido = medFecha->text();
    accept();
}

void frmInputFecha::Cancelar() {
    TextoCompartido.clear();
    reject();
}

// Every way out, the close box included, needs a valid date in the box.
void frmInputFecha::done(int resultado) {
    // QDialog sends accept(), reject() and the close box through done(), so this one test covers
    // them all.
    if (!FechaValida()) {
        AvisarFechaIncorrecta();
        return;
    }
    QDialog::done(resultado);
}

bool frmInputFecha::eventFilter(QObject *watched, QEvent *event) {
    if (watched == medFecha) {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                Aceptar();
                return true;
            }
            if (tecla == Qt::Key_Escape) {
                Cancelar();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Only when the user moves on, not when a message box takes the focus.
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            const bool alSalir = motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason ||
                                 motivo == Qt::MouseFocusReason;
            // This only warns; the event goes on and the focus is not held in the box.
            if (alSalir && !FechaValida()) AvisarFechaIncorrecta();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Without the Esc branch QDialog would call reject() directly and TextoCompartido would keep its
// old text.
void frmInputFecha::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        Aceptar();
    else if (event->key() == Qt::Key_Escape)
        Cancelar();
    else
        QDialog::keyPressEvent(event);
}
