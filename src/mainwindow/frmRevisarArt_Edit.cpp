/*
 * Asks for one decimal quantity in a small modal box. Every way of closing it passes through
 * cmdBotones_Click, which records the answer before the dialog ends, so the caller should check
 * Respuesta before using Cantidad: cancelling leaves the quantity at its initial value.
 */
#include "mainwindow/frmRevisarArt_Edit.h"

#include "controls/InputBox.h"
#include "controls/Twips.h"
#include "generation/RevisionGeneracion.h"
#include "platform/dialogs/DialogService.h"
#include "platform/runtime/Conversions.h"
#include "session/MsgBoxTraducido.h"

#include <QPushButton>

using controls::APixeles;

frmRevisarArt_Edit::frmRevisarArt_Edit(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("Editar"));
    setModal(true);
    setFixedSize(APixeles(3000), APixeles(1890));
    ibxCantidad = new InputBox(this);
    ibxCantidad->SetCaption(QStringLiteral("Cantidad"));
    ibxCantidad->SetTipo(TipoDecimal);
    ibxCantidad->setGeometry(APixeles(240), APixeles(240), APixeles(2400), APixeles(315));
    const char *const titulos[] = {"Aceptar", "Cancelar"};
    for (int i = 0; i < 2; ++i) {
        cmdBotones[i] = new QPushButton(QString::fromLatin1(titulos[i]), this);
        cmdBotones[i]->setGeometry(APixeles(240 + i * 1320), APixeles(840), APixeles(1215), APixeles(375));
        // With autoDefault on, a focused Cancelar would take the Enter key; off, Enter goes to
        // Aceptar, the default button.
        cmdBotones[i]->setAutoDefault(false);
        connect(cmdBotones[i], &QPushButton::clicked, this, [this, i] { cmdBotones_Click(i); });
    }
    cmdBotones[0]->setDefault(true);
}

void frmRevisarArt_Edit::Form_Load() {
    ibxCantidad->SetDecimales(4);
    ibxCantidad->SetMaxLenght(10);
}

void frmRevisarArt_Edit::cmdBotones_Click(int indice) {
    if (indice == 0) {
        const QString texto = ibxCantidad->Text();
        // Tested before CCur converts it; a refused text leaves m_cantidad and m_respuesta as they
        // were.
        if (!platform::IsNumeric(texto)) {
            mMainTramvale::MsgBoxTraducido(QStringLiteral("Ingrese una cantidad válida"),
                                           platform::MsgStyle::Exclamation);
            return;
        }
        m_cantidad = platform::CCur(texto);
        m_respuesta = RevisionGeneracion::Aceptar;
        accept();
        return;
    }
    m_respuesta = RevisionGeneracion::Cancelar;
    // Qualified on purpose: a plain reject() would call the override below, which comes back here
    // without end.
    QDialog::reject();
}

// Escape and the title bar's close button arrive here, so they too set the answer to Cancelar.
void frmRevisarArt_Edit::reject() {
    cmdBotones_Click(1);
}
