/*
 * Lets the user write a mail and sends it with the file set by setArchivoAdjunto. The caller sets
 * the attachment and the recipient, then shows the window through the function MostrarCorreo
 * holds. cmdEnviar_Click joins the body and the signature, hands everything to EnvioCorreo::Enviar
 * and closes the window on success.
 */
#include "printing/frmEnviarCorreo.h"

#include "platform/dialogs/DialogService.h"
#include "printing/EnvioCorreo.h"
#include "session/MsgBoxTraducido.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A const at namespace scope is private to its file by default; the extern declaration in the
// header included above makes it visible to others.
const QString kFirmaCorreo =
    QStringLiteral("Correo enviado desde Vorn Sistema de Gestion - www.vornsistemas.com.ar");

frmEnviarCorreo::frmEnviarCorreo(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmEnviarCorreo"));
    setWindowTitle(QStringLiteral("Enviar correo"));
    TxtPara = new QLineEdit(this);
    TxtPara->setObjectName(QStringLiteral("TxtPara"));
    TxtAsunto = new QLineEdit(this);
    TxtAsunto->setObjectName(QStringLiteral("TxtAsunto"));
    txtCuerpo = new QPlainTextEdit(this);
    txtCuerpo->setObjectName(QStringLiteral("txtCuerpo"));
    txtCuerpo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cmdEnviar = new QPushButton(QStringLiteral("Enviar"), this);
    cmdEnviar->setObjectName(QStringLiteral("cmdEnviar"));
    cmdSalir = new QPushButton(QStringLiteral("Salir"), this);
    cmdSalir->setObjectName(QStringLiteral("cmdSalir"));
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Para:"), TxtPara);
    campos->addRow(QStringLiteral("Asunto:"), TxtAsunto);
    campos->addRow(QStringLiteral("Mensaje:"), txtCuerpo);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(cmdEnviar);
    botones->addWidget(cmdSalir);
    auto *principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addLayout(botones);
    resize(480, 360);
    connect(cmdEnviar, &QPushButton::clicked, this, &frmEnviarCorreo::cmdEnviar_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QDialog::reject);
}

void frmEnviarCorreo::setMailk(const QString &direccion) {
    TxtPara->setText(direccion);
}

void frmEnviarCorreo::cmdEnviar_Click() {
    using namespace platform;
    // The question comes up when the subject is empty or just blanks. No returns to the open
    // window with the text kept; another answer sends the mail.
    if (TxtAsunto->text().trimmed().isEmpty() &&
        mMainTramvale::MsgBoxTraducido(QStringLiteral("No ingreso un asunto. ¿Envia el correo sin asunto?"),
                                       MsgStyle::YesNo + MsgStyle::Question) == MsgAnswer::No)
        return;
    // The signature joins a copy, not txtCuerpo, so a second try after a failure does not carry it
    // twice.
    const QString cuerpo = txtCuerpo->toPlainText() + QStringLiteral("\r\n\r\n") + kFirmaCorreo;
    if (EnvioCorreo::Enviar(TxtPara->text(), TxtAsunto->text(), cuerpo, m_adjunto)) {
        mMainTramvale::MsgBoxTraducido(QStringLiteral("El correo se envio con exito"), MsgStyle::Information);
        accept();
        return;
    }
    // The window stays open after a failure, so the user can correct the fields and send again.
    mMainTramvale::MsgBoxTraducido(QStringLiteral("Se produjo un error al intentar enviar el correo"),
                                   MsgStyle::Exclamation);
}

std::function<void(frmEnviarCorreo &)> &MostrarCorreo() {
    // Built on the first call and returned by reference, so a function assigned to it serves all
    // later calls.
    static std::function<void(frmEnviarCorreo &)> mostrar = [](frmEnviarCorreo &v) { v.exec(); };
    return mostrar;
}
