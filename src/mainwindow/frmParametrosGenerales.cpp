/*
 * Edits four general settings in a modal dialog: two texts and two check boxes. The constructor
 * lays out the controls; Form_Load centres the window, colours the legend squares and calls
 * CargarParametros, which copies the stored values into the controls. Accepting collects the
 * controls into a new ParametrosGenerales and saves it, while cancelling closes without writing.
 */
#include "mainwindow/frmParametrosGenerales.h"

#include "controls/Twips.h"
#include "mainwindow/ParametrosGenerales.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

using controls::APixeles;

namespace {

// Characters that can be typed in the code field; CargarParametros raises the limit when the
// stored code is longer.
constexpr int LargoCodigo = 15;
// The captions of the options that affect only this machine.
const QColor AzulOscuro(0, 0, 192);

// Works on a copy of the control's palette, so its other colours stay. The role picks what is
// coloured: WindowText for the captions, Window for the fill of the legend squares.
void pintar(QWidget *control, const QColor &color, QPalette::ColorRole rol) {
    QPalette paleta = control->palette();
    paleta.setColor(rol, color);
    control->setPalette(paleta);
}

// Makes one legend row: the square comes back through marca and the text label as the result,
// placed 15 twips higher than the square.
QLabel *leyenda(QWidget *padre, QFrame *&marca, const char *texto, int y) {
    marca = new QFrame(padre);
    marca->setGeometry(APixeles(240), APixeles(y), APixeles(195), APixeles(195));
    marca->setFrameShape(QFrame::Box);
    // Without this Qt would not fill the square with the Window colour that Form_Load gives it.
    marca->setAutoFillBackground(true);
    auto *etiqueta = new QLabel(QString::fromUtf8(texto), padre);
    etiqueta->move(APixeles(540), APixeles(y - 15));
    etiqueta->adjustSize();
    return etiqueta;
}

}  // namespace

frmParametrosGenerales::frmParametrosGenerales(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setModal(true);
    setWindowTitle(QStringLiteral("Parametros Generales"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setGeometry(APixeles(120), APixeles(120), APixeles(7455), APixeles(3255));
    // Needs no parent here because addTab hands the page to the tab widget, which then owns it.
    auto *pagina = new QWidget;
    SSTab1->addTab(pagina, QStringLiteral("Generales"));
    lblCodProdUnSoloItem =
        new QLabel(QStringLiteral("Cod. Producto para Duplicacion de Comp. / Genera 1 solo item:"), pagina);
    lblCodProdUnSoloItem->move(APixeles(120), APixeles(240));
    txtCodProdUnSoloItem = new QLineEdit(pagina);
    txtCodProdUnSoloItem->setMaxLength(LargoCodigo);
    txtCodProdUnSoloItem->setGeometry(APixeles(120), APixeles(520), APixeles(2175), APixeles(315));
    lblComodin = new QLabel(QStringLiteral("Comodín"), pagina);
    lblComodin->move(APixeles(120), APixeles(960));
    txtComodin = new QLineEdit(pagina);
    txtComodin->setGeometry(APixeles(120), APixeles(1240), APixeles(3375), APixeles(315));
    fraComprobantesX = new QGroupBox(QStringLiteral("Comprobantes X"), pagina);
    fraComprobantesX->setGeometry(APixeles(120), APixeles(1680), APixeles(7095), APixeles(975));
    chkgravamen =
        new QCheckBox(QStringLiteral("Aplican Gravamen al cálculo de comisiones"), fraComprobantesX);
    chkgravamen->move(APixeles(240), APixeles(300));
    chkAplicaIVA = new QCheckBox(QStringLiteral("Precios con IVA INCLUIDO"), fraComprobantesX);
    chkAplicaIVA->move(APixeles(240), APixeles(600));
    for (QWidget *titulo :
         std::initializer_list<QWidget *>{lblCodProdUnSoloItem, lblComodin, chkgravamen, chkAplicaIVA}) {
        pintar(titulo, AzulOscuro, QPalette::WindowText);
        titulo->adjustSize();
    }

    lblLeyenda[0] = leyenda(this, Shape1[0], "Afectan solo a este equipo", 3540);
    lblLeyenda[1] = leyenda(this, Shape1[1], "Afectan a todos los equipos", 3840);

    cmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdAceptar->setGeometry(APixeles(4920), APixeles(3540), APixeles(1215), APixeles(495));
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdCancelar->setGeometry(APixeles(6240), APixeles(3540), APixeles(1215), APixeles(495));
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { cmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    setFixedSize(APixeles(7695), APixeles(4260));
}

void frmParametrosGenerales::Mostrar(QWidget *padre) {
    frmParametrosGenerales ventana(padre);
    ventana.Form_Load();
    ventana.exec();
}

void frmParametrosGenerales::Form_Load() {
    // Subtracting the window's own centre from the screen's gives the top left corner: with
    // centres at (959, 519) and (256, 141) the window moves to (703, 378). Without a primary
    // screen it is not moved.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        move(pantalla->availableGeometry().center() - rect().center());
    pintar(Shape1[0], Qt::blue, QPalette::Window);
    pintar(Shape1[1], Qt::black, QPalette::Window);
    CargarParametros();
}

void frmParametrosGenerales::CargarParametros() {
    const ParametrosGenerales p = ParametrosGenerales::Leer();
    // A code stored longer than can be typed is kept whole, so accepting never cuts it.
    txtCodProdUnSoloItem->setMaxLength(
        std::max<int>(LargoCodigo, static_cast<int>(p.CodProdUnSoloItem.size())));
    // Set after the limit, since QLineEdit cuts a text longer than the limit in force. A stored
    // code of 20 characters raises it to 20, one of 6 leaves it at 15.
    txtCodProdUnSoloItem->setText(p.CodProdUnSoloItem);
    txtComodin->setText(p.Comodin);
    chkgravamen->setChecked(p.AfectaGravamen);
    chkAplicaIVA->setChecked(p.FactXIvaIncluido);
}

void frmParametrosGenerales::cmdAceptar_Click() {
    // Starts from a new object, not the one read at load, so a setting added later must be filled
    // here as well as in CargarParametros.
    ParametrosGenerales p;
    p.CodProdUnSoloItem = txtCodProdUnSoloItem->text();
    p.Comodin = txtComodin->text();
    p.AfectaGravamen = chkgravamen->isChecked();
    p.FactXIvaIncluido = chkAplicaIVA->isChecked();
    p.Guardar();
    accept();
}

void frmParametrosGenerales::cmdCancelar_Click() {
    reject();
}
