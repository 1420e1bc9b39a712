/*
 * Lets the user turn automatic saving on or off and choose its folder, both kept in the local ini
 * file. The constructor builds the controls, fills them from the ini and connects the last signals
 * after that. Changes stay in the controls until cmdBoton_Click gets index 1, which writes both
 * keys; index 2 closes without writing.
 */
#include "printing/frmCR10_Opciones.h"

#include "common/basSelectFolder.h"
#include "session/mMainTramvaleIni.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kClaveAutoguardado = QStringLiteral("CR10_Autoguardado");
const QString kClaveCarpeta = QStringLiteral("CR10_Autoguardado_Carpeta");
}  // namespace

frmCR10_Opciones::frmCR10_Opciones(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmCR10_Opciones"));
    setWindowTitle(QStringLiteral("Opciones"));
    chkAutoguardado = new QCheckBox(QStringLiteral("Autoguardado"), this);
    chkAutoguardado->setObjectName(QStringLiteral("chkAutoguardado"));
    frCarpeta = new QGroupBox(this);
    frCarpeta->setObjectName(QStringLiteral("frCarpeta"));
    txtCarpeta = new QLineEdit(frCarpeta);
    txtCarpeta->setObjectName(QStringLiteral("txtCarpeta"));
    // Typing is blocked, so the user changes the path through cmdCambiarRuta.
    txtCarpeta->setReadOnly(true);
    cmdCambiarRuta = new QPushButton(QStringLiteral("..."), frCarpeta);
    cmdCambiarRuta->setObjectName(QStringLiteral("cmdCambiarRuta"));
    auto *carpeta = new QHBoxLayout(frCarpeta);
    carpeta->addWidget(new QLabel(QStringLiteral("Carpeta:"), frCarpeta));
    carpeta->addWidget(txtCarpeta, 1);
    carpeta->addWidget(cmdCambiarRuta);
    // The index is the one cmdBoton_Click receives; slot 0 stays null, so loops must start at 1.
    cmdBoton[1] = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdBoton[2] = new QPushButton(QStringLiteral("&Cancelar"), this);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    for (int i : {1, 2}) {
        cmdBoton[std::size_t(i)]->setObjectName(QStringLiteral("cmdBoton_%1").arg(i));
        botones->addWidget(cmdBoton[std::size_t(i)]);
        // i is captured by value because the loop variable is gone when the click comes.
        connect(cmdBoton[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdBoton_Click(i); });
    }
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(chkAutoguardado);
    principal->addWidget(frCarpeta);
    principal->addLayout(botones);
    resize(420, 150);

    txtCarpeta->setText(mMainTramvale::LeerIniLocal(kClaveCarpeta, QString()));
    // Just "S" ticks the box; a missing key reads as "N".
    chkAutoguardado->setChecked(mMainTramvale::LeerIniLocal(kClaveAutoguardado, QStringLiteral("N")) ==
                                QLatin1String("S"));
    // Called by hand: toggled is not connected yet, and an unticked box that stays unticked would
    // not emit it.
    chkAutoguardado_Click();
    connect(chkAutoguardado, &QCheckBox::toggled, this, &frmCR10_Opciones::chkAutoguardado_Click);
    connect(cmdCambiarRuta, &QPushButton::clicked, this, &frmCR10_Opciones::cmdCambiarRuta_Click);
}

void frmCR10_Opciones::chkAutoguardado_Click() {
    // Hiding the group keeps its text, so Aceptar still writes the folder while the box is
    // unticked.
    frCarpeta->setVisible(chkAutoguardado->isChecked());
}

void frmCR10_Opciones::cmdCambiarRuta_Click() {
    txtCarpeta->setText(
        basSelectFolder::SeleccionarCarpeta(parentWidget(), QStringLiteral("Seleccione un Directorio"))
            .trimmed());
}

void frmCR10_Opciones::cmdBoton_Click(int indice) {
    if (indice == 1) {
        // Lives to the end of the block, so that both writes fall within it.
        const mMainTramvale::GrupoEscriturasIni grupo;
        mMainTramvale::EscribirIniLocal(
            kClaveAutoguardado, chkAutoguardado->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        mMainTramvale::EscribirIniLocal(kClaveCarpeta, txtCarpeta->text());
    }
    close();
}
