#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The mail of a report: recipient, subject and message typed by the user, the exported report
// attached, sent through the installed mail sender.
class frmEnviarCorreo : public QDialog {
    Q_OBJECT
public:
    explicit frmEnviarCorreo(QWidget *parent = nullptr);

    void setArchivoAdjunto(const QString &ruta) { m_adjunto = ruta; }
    // The recipient shown when the window opens.
    void setMailk(const QString &direccion);

    QLineEdit *TxtPara;
    QLineEdit *TxtAsunto;
    QPlainTextEdit *txtCuerpo;
    QPushButton *cmdEnviar;
    QPushButton *cmdSalir;

    void cmdEnviar_Click();

private:
    QString m_adjunto;
};

// Every mailed body ends with it.
extern const QString kFirmaCorreo;

// How the report window shows the mail window: modally; tests put their own user in its place.
std::function<void(frmEnviarCorreo &)> &MostrarCorreo();
