#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// The date prompt: the caller sets the question in Label1, shows the window modally and reads
// TextoCompartido. It closes only with a valid date in the box: Enter keeps the date, Esc leaves
// an empty answer.
class frmInputFecha : public QDialog {
    Q_OBJECT
public:
    explicit frmInputFecha(QWidget *parent = nullptr);

    static inline const QString MensajeFechaIncorrecta = QStringLiteral("La fecha es incorrecta");

    QLabel *Label1;
    QLineEdit *medFecha;

    bool FechaValida() const;
    void Aceptar();
    void Cancelar();

    void done(int resultado) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void AvisarFechaIncorrecta();
};
