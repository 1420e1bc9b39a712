/*
 * Prompts for one line of text and hands it back in TextoCompartido. Keys reach Teclear from the
 * event filter on Text1, before the line edit sees them, or from the dialog's keyPressEvent; a
 * false answer lets Qt process the key as usual.
 */
#include "controls/frmInputBox.h"

#include "session/TextosCompartidos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int Retroceso = 8, Enter = 13, Escape = 27;

// The code of the character a key types, with Enter, Esc and Backspace by their codes; 0 for none.
int CodigoCaracter(const QKeyEvent &evento) {
    switch (evento.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return Enter;
        case Qt::Key_Escape:
            return Escape;
        case Qt::Key_Backspace:
            return Retroceso;
        default:
            return evento.text().isEmpty() ? 0 : evento.text().at(0).unicode();
    }
}

}  // namespace

frmInputBox::frmInputBox(QWidget *parent)
    : QDialog(parent), Label1(new QLabel(this)), Text1(new QLineEdit(this)) {
    setObjectName(QStringLiteral("frmInputBox"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMinimumWidth(280);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(Label1);
    columna->addWidget(Text1);
    columna->setSizeConstraint(QLayout::SetFixedSize);
    Text1->installEventFilter(this);
}

// With \"12\" in the box, \"-\" appends to give \"12-\" and returns 0, and a second minus changes
// nothing. A comma is refused in an empty box or when one is already there.
int frmInputBox::fnCampoNumerico(QLineEdit *T, int c) {
    if (c == Retroceso) return c;
    if (c == '.') c = ',';
    const QString texto = T->text().trimmed();
    if (c == '-') {
        if (!texto.isEmpty() && !texto.contains(QLatin1Char('-'))) T->setText(T->text() + QLatin1Char('-'));
        return 0;
    }
    if (c == ',') return texto.isEmpty() || texto.contains(QLatin1Char(',')) ? 0 : c;
    return c >= '0' && c <= '9' ? c : 0;
}

bool frmInputBox::Teclear(int KeyAscii) {
    if (KeyAscii == Enter) {
        TextoCompartido = Text1->text();
        accept();
        return true;
    }
    // Esc is taken here because QDialog's own handling would close the window without emptying
    // TextoCompartido.
    if (KeyAscii == Escape) {
        TextoCompartido.clear();
        reject();
        return true;
    }
    // Code 0 means a key without a character, such as an arrow, which must still work in a numeric
    // box.
    if (!m_onlyNum || KeyAscii == 0) return false;
    const int usar = fnCampoNumerico(Text1, KeyAscii);
    if (usar == KeyAscii) return false;
    // Only a replaced character arrives here: \".\" became \",\", so the comma is inserted and the
    // original key is swallowed.
    if (usar != 0) Text1->insert(QString(QChar(usar)));
    return true;
}

bool frmInputBox::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        if (Teclear(CodigoCaracter(*static_cast<QKeyEvent *>(event)))) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmInputBox::keyPressEvent(QKeyEvent *event) {
    if (!Teclear(CodigoCaracter(*event))) QDialog::keyPressEvent(event);
}
