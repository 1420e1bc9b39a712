/*
 * Lets the user give each letter a printer and a number of copies, and set the CAE wait, in a
 * modal dialog. Form_Load reads the printers and the stored rows into m_impresoras and m_filas,
 * and MostrarFilas draws the tree from them. The click handlers find a row of m_filas by its
 * position in the tree, so a change to m_filas must be followed by a redraw. Nothing is stored
 * until the "OK" tag reaches Botones1_OnClick.
 */
#include "mainwindow/frmParametros.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidasADOVentanas.h"
#include "controls/Botones.h"
#include "controls/InputBox.h"
#include "controls/NombresDeControles.h"
#include "controls/Twips.h"
#include "platform/dialogs/DialogService.h"
#include "platform/printer/ServicioImpresoras.h"
#include "session/MsgBoxTraducido.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

using controls::APixeles;
using mMainTramvale::MsgBoxTraducido;

// Builds the controls and their connections but reads no settings, so Form_Load must run before
// the window is shown. The controls are created with a parent, and Qt deletes them together with
// the window.
frmParametros::frmParametros(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setModal(true);
    setWindowTitle(QStringLiteral("Definir Impresoras"));

    Frame1 = new QGroupBox(QStringLiteral("Definir Impresora"), this);
    Frame1->setGeometry(APixeles(120), APixeles(120), APixeles(6615), APixeles(4455));
    ibxLetra = new InputBox(Frame1);
    ibxLetra->SetCaption(QStringLiteral("Letra:"));
    ibxLetra->SetMaxLenght(1);
    ibxLetra->setGeometry(APixeles(120), APixeles(300), APixeles(1575), APixeles(315));
    lblImpresora = new QLabel(QStringLiteral("Impresora:"), Frame1);
    lblImpresora->move(APixeles(120), APixeles(720));
    lblImpresora->adjustSize();
    cboImpresoras = new QComboBox(Frame1);
    cboImpresoras->setEditable(false);
    cboImpresoras->setGeometry(APixeles(1200), APixeles(690), APixeles(4095), APixeles(315));
    ibxCantidad = new InputBox(Frame1);
    ibxCantidad->SetCaption(QStringLiteral("Cant. Impresiones"));
    ibxCantidad->SetTextLeft(1680);
    ibxCantidad->setGeometry(APixeles(120), APixeles(1110), APixeles(2535), APixeles(315));
    // The position in these two arrays is the number that cmdAdd_Click receives: 0 draws the arrow
    // and adds, 1 draws the bin and removes. Both arrays and that method must keep the same order.
    const QStyle::StandardPixmap dibujos[] = {QStyle::SP_ArrowDown, QStyle::SP_TrashIcon};
    const char *const ayudas[] = {"Agregar o actualizar la letra", "Quitar la letra seleccionada"};
    for (int i = 0; i < 2; ++i) {
        cmdAdd[i] = new QToolButton(Frame1);
        cmdAdd[i]->setIcon(style()->standardIcon(dibujos[i]));
        cmdAdd[i]->setToolTip(QString::fromLatin1(ayudas[i]));
        cmdAdd[i]->setGeometry(APixeles(5520 + i * 540), APixeles(660), APixeles(495), APixeles(375));
        connect(cmdAdd[i], &QToolButton::clicked, this, [this, i] { cmdAdd_Click(i); });
    }
    lstImpresoras = new QTreeWidget(Frame1);
    lstImpresoras->setRootIsDecorated(false);
    lstImpresoras->setHeaderLabels(
        {QStringLiteral("Letra"), QStringLiteral("Impresora"), QStringLiteral("Cant.")});
    lstImpresoras->setGeometry(APixeles(120), APixeles(1560), APixeles(6375), APixeles(2775));
    lstImpresoras->setColumnWidth(0, APixeles(720));
    lstImpresoras->setColumnWidth(1, APixeles(4455));
    connect(lstImpresoras, &QTreeWidget::itemClicked, this, [this] { lstImpresoras_Click(); });

    lblTiempo = new QLabel(QStringLiteral("Tiempo de espera para validar CAE en Segundos"), this);
    lblTiempo->move(APixeles(120), APixeles(4710));
    lblTiempo->adjustSize();
    TxtTiempo = new QLineEdit(this);
    // The label's right edge is already in pixels, so only the gap of 120 twips is converted. The
    // edge is right because adjustSize ran first.
    TxtTiempo->setGeometry(lblTiempo->geometry().right() + APixeles(120), APixeles(4680), APixeles(855),
                           APixeles(315));

    Botones1 = new Botones(this);
    Botones1->SetVisibleEdit(false);
    Botones1->SetVisibleDel(false);
    Botones1->SetVisiblePrint(false);
    Botones1->SetVisibleFind(false);
    Botones1->SetVisibleExcel(false);
    Botones1->SetVisibleAyuda(false);
    Botones1->move(APixeles(120), APixeles(5160));
    connect(Botones1, &Botones::OnClick, this, [this](QString &boton) { Botones1_OnClick(boton); });
    NombresDeControles::Nombrar({{"Frame1", Frame1},
                                 {"ibxLetra", ibxLetra},
                                 {"lblImpresora", lblImpresora},
                                 {"cboImpresoras", cboImpresoras},
                                 {"ibxCantidad", ibxCantidad},
                                 {"lstImpresoras", lstImpresoras},
                                 {"lblTiempo", lblTiempo},
                                 {"TxtTiempo", TxtTiempo},
                                 {"Botones1", Botones1}});
    NombresDeControles::NombrarArreglo("cmdAdd", cmdAdd);
    setFixedSize(APixeles(6975), APixeles(6120));
}

// The window lives on the stack and exec blocks until it closes, so rows that were not saved
// disappear with it on return.
void frmParametros::Mostrar(QWidget *padre) {
    frmParametros ventana(padre);
    ventana.Form_Load();
    ventana.exec();
}

void frmParametros::Form_Load() {
    basFuncionesCompartidasADO::CentrarFormulario(this);
    m_impresoras = ParametrosImpresoras::CargarImpresoras();
    m_filas = ParametrosImpresoras::CargarLetras();
    // Takes both loaded sets, so it runs after the two loads, and before the combo and the tree
    // are filled so that they show its result.
    ParametrosImpresoras::ConservarGuardadas(m_impresoras, m_filas);
    cboImpresoras->clear();
    cboImpresoras->addItems(m_impresoras.nombres);
    MostrarFilas();
    TxtTiempo->setText(ParametrosImpresoras::LeerTiempoCAE());
    // Comes after the controls are filled. When called from Mostrar, the warning appears before
    // the dialog itself, since exec has not started.
    if (!m_impresoras.sinRespuesta.isEmpty())
        MsgBoxTraducido(
            platform::printer::AvisoSinRespuesta(m_impresoras.sinRespuesta, m_impresoras.hayConocidas),
            platform::MsgStyle::Exclamation);
}

// A letter whose printer the print server answered it does not have is marked: its vouchers would
// not print. A server that did not answer says nothing of any.
void frmParametros::MostrarFilas() {
    // Rows are rebuilt in the order of m_filas, which keeps tree position and vector index equal.
    // Clearing also drops the current item.
    lstImpresoras->clear();
    for (const ParametrosImpresoras::Fila &fila : m_filas) {
        auto *item = new QTreeWidgetItem(lstImpresoras, {fila.Letra, fila.Impresora, fila.Cantidad});
        if (!ParametrosImpresoras::FaltaEnServidor(m_impresoras, fila)) continue;
        // The mark goes into the displayed text alone; m_filas keeps the plain name, which
        // lstImpresoras_Click looks up in the combo and "OK" hands over for saving.
        item->setText(1, fila.Impresora + ParametrosImpresoras::MarcaNoEnServidor);
        item->setIcon(1, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setToolTip(1, QStringLiteral("La impresora '") + fila.Impresora +
                                QStringLiteral("' no está en el servidor de impresión: los comprobantes de "
                                               "esta letra no se imprimirán."));
    }
}

void frmParametros::lstImpresoras_Click() {
    const int fila = lstImpresoras->indexOfTopLevelItem(lstImpresoras->currentItem());
    // With no current item the index is -1, which must not reach m_filas.
    if (fila < 0) return;
    const ParametrosImpresoras::Fila &elegida = m_filas[static_cast<std::size_t>(fila)];
    ibxLetra->SetText(elegida.Letra);
    // A row without a printer passes on just its letter; the chosen printer and the copies stay as
    // they were.
    if (elegida.Impresora.isEmpty()) return;
    // A printer no longer installed leaves the choice as it was.
    const int impresora = cboImpresoras->findText(elegida.Impresora, Qt::MatchExactly);
    if (impresora >= 0) cboImpresoras->setCurrentIndex(impresora);
    ibxCantidad->SetText(elegida.Cantidad);
}

void frmParametros::cmdAdd_Click(int indice) {
    if (indice == 0) {
        ParametrosImpresoras::AgregarOActualizar(m_filas, ibxLetra->Text(), cboImpresoras->currentText(),
                                                 ibxCantidad->Text());
        MostrarFilas();
        // The copies go with the letter: left behind, they would be added to the next letter typed.
        ibxLetra->SetText(QString());
        ibxCantidad->SetText(QString());
        return;
    }
    const int fila = lstImpresoras->indexOfTopLevelItem(lstImpresoras->currentItem());
    if (fila < 0) {
        consultas::RestaurarPuntero();
        MsgBoxTraducido(QStringLiteral("Seleccione una Letra a quitar de la lista"),
                        platform::MsgStyle::Information);
        return;
    }
    const QString letra = m_filas[static_cast<std::size_t>(fila)].Letra;
    if (MsgBoxTraducido(QStringLiteral("¿Desea eliminar el registro?") + QStringLiteral(" '") + letra +
                            QStringLiteral("'?"),
                        platform::MsgStyle::YesNo | platform::MsgStyle::Question) != platform::MsgAnswer::Yes)
        return;
    // The index taken before the question still holds, as the message box is modal. Removing index
    // 1 from A, B, C leaves A, C, and the redraw gives C position 1 in the tree too.
    m_filas.erase(m_filas.begin() + fila);
    MostrarFilas();
}

void frmParametros::Botones1_OnClick(const QString &boton) {
    if (boton == QLatin1String("OK")) {
        // Hands over the whole working copy and the wait as typed, before accept ends the dialog.
        ParametrosImpresoras::GuardarParametros(m_filas, TxtTiempo->text());
        accept();
    } else if (boton == QLatin1String("EXIT")) {
        // The edited rows are dropped with the window, so the stored settings stay as they were.
        reject();
    }
}
