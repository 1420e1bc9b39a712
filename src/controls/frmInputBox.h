#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The one-line prompt: the caller sets the question in Label1, shows the window modally and reads
// TextoCompartido: the typed text after Enter, empty after Esc; the close box leaves it as it was.
class frmInputBox : public QDialog {
    Q_OBJECT
public:
    explicit frmInputBox(QWidget *parent = nullptr);

    QLabel *Label1;
    QLineEdit *Text1;

    bool OnlyNum() const { return m_onlyNum; }
    void SetOnlyNum(bool value) { m_onlyNum = value; }

    // The character to type for `c` in a numeric-only box, 0 for a key swallowed. A minus sign
    // goes to the end of the text at once; "." is the decimal comma.
    static int fnCampoNumerico(QLineEdit *T, int c);

    // A character typed in the window, as the key preview sees it; true when it was taken.
    bool Teclear(int KeyAscii);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_onlyNum = false;
};
