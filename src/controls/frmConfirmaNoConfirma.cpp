/*
 * Asks a question with up to four buttons and remembers the index of the one pressed. The caller
 * fills in legend and captions before showing the window, because showEvent decides visibility
 * from the captions; Presionar then stores the answer and closes.
 */
#include "controls/frmConfirmaNoConfirma.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmConfirmaNoConfirma::frmConfirmaNoConfirma(QWidget *parent)
    : QDialog(parent),
      Label1(new QLabel(QStringLiteral("Se ha calculado una Retencion de "), this)),
      Lblleyenda(new QLabel(this)) {
    setObjectName(QStringLiteral("frmConfirmaNoConfirma"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Lblleyenda->setObjectName(QStringLiteral("Lblleyenda"));
    Lblleyenda->setAlignment(Qt::AlignCenter);
    Lblleyenda->setWordWrap(true);
    auto *columna = new QVBoxLayout(this);
    columna->addWidget(Label1);
    columna->addWidget(Lblleyenda);
    auto *fila = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        cmdBotones[i] = new QPushButton(this);
        cmdBotones[i]->setObjectName(QStringLiteral("cmdBotones_%1").arg(i));
        cmdBotones[i]->setAutoDefault(false);
        connect(cmdBotones[i], &QPushButton::clicked, this, [this, i] { Presionar(i); });
        fila->addWidget(cmdBotones[i]);
    }
    cmdBotones[IndiceCancelar]->setText(QStringLiteral("Cancelar"));
    columna->addLayout(fila);
    // The window follows its layout's size, so it adapts to the legend and to hidden buttons.
    columna->setSizeConstraint(QLayout::SetFixedSize);
    Label1->setMinimumWidth(360);
}

// Each button accepts, \"Cancelar\" included, so the dialog's result code does not tell them
// apart; Respuesta does.
void frmConfirmaNoConfirma::Presionar(int indice) {
    m_respuesta = static_cast<std::int16_t>(indice);
    accept();
}

void frmConfirmaNoConfirma::showEvent(QShowEvent *event) {
    // Resetting on each showing keeps an earlier answer from being returned when the window is
    // closed without a button.
    m_respuesta = IndiceCancelar;
    for (QPushButton *boton : cmdBotones) boton->setVisible(!boton->text().isEmpty());
    QDialog::showEvent(event);
}
