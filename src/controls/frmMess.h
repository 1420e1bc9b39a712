#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

// The modeless please-wait window of long operations: a logo, a message line and a sub-text line.
class frmMess : public QDialog {
    Q_OBJECT
public:
    explicit frmMess(QWidget *parent = nullptr);

    // The one window the whole program shares.
    static frmMess &Instancia();

    QLabel *imgLogo;
    QFrame *Frame1;
    QLabel *Label1;
    QLabel *Label2;
    QProgressBar *prBar;
    QPushButton *cmdCancelar;  // shown only for a wait the user may end

    void Mostrar();
    void Cerrar();
    void Mensaje(const QString &sMensaje);
    // Shows "Cancelar" for the next wait (hidden again when the window hides); Cancelado() tells
    // whether the user pressed it since.
    void PermitirCancelar();
    bool Cancelado() const { return m_cancelado; }
    bool ExitOnESC() const { return m_exitOnEsc; }
    void SetExitOnESC(bool value) { m_exitOnEsc = value; }

    // Where the logo comes from; the main window sets it when it exists, and the shared window
    // shows it from then on.
    static void SetLogo(const QPixmap &logo);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // While a wait the user may end is on, the close box ends it as "Cancelar" does.
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool m_exitOnEsc = false;
    bool m_cancelado = false;
    bool m_cerrando = false;  // Cerrar is closing the window
};
