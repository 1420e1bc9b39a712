/*
 * Builds a bar of eight tool buttons and keeps their visibility in m_visible, which is the state
 * everything else is derived from. A change there takes effect only when AplicarConfiguracion
 * runs: it sets icon, tip, tag and visibility on each button and then has Acomodar place the shown
 * ones. The index 1 to 8 ties together the button, its entry in Definiciones and its flag, so the
 * three must keep the same order. Clicks leave the bar as the button's tag, not its index.
 */
#include "controls/Botones.h"

#include "controls/PropertyBag.h"
#include "controls/Twips.h"

#include <QApplication>
#include <QStyle>
#include <QToolButton>

using namespace controls;

namespace {

// What AplicarConfiguracion puts on one button.
struct Definicion {
    // Stored on the button as its "Tag" property and handed to OnClick, so listeners depend on
    // this exact text.
    const char *tag;
    const char *toolTip;
    QStyle::StandardPixmap dibujo;
    // When false the button gets an empty icon and dibujo is ignored.
    bool conDibujo;
};

// Indexed 1 to 8 like the buttons.
const Definicion Definiciones[9] = {
    {"", "", QStyle::SP_CustomBase, false},
    {"OK", "Agregarlo", QStyle::SP_DialogOkButton, true},
    {"EDIT", "Guardar los cambios", QStyle::SP_DialogOkButton, true},
    {"DEL", "Eliminarlo", QStyle::SP_TrashIcon, true},
    {"PRINT", "Imprimir", QStyle::SP_FileDialogDetailedView, true},
    {"FIND", "Buscar", QStyle::SP_FileDialogContentsView, true},
    {"EXCEL", "Excel", QStyle::SP_CustomBase, false},
    {"EXIT", "Salir", QStyle::SP_DialogCloseButton, true},
    {"Ayuda", "Ayuda", QStyle::SP_DialogHelpButton, true},
};

// All in twips. Buttons start 780 + 50 = 830 apart: the first at 100, the second at 930, the
// eighth at 5910, ending at 6690 and so inside the 6810 of sizeHint.
constexpr int AnchoBoton = 780, AltoBoton = 675, ArribaBoton = 60, PrimerIzquierda = 100, Separacion = 50;

// The persisted names in their fixed order, with the button each one shows.
const std::pair<const char *, int> Persistidos[8] = {
    {"VisibleAdd", 1},  {"VisibleEdit", 2},  {"VisibleDel", 3},  {"VisiblePrint", 4},
    {"VisibleExit", 7}, {"VisibleExcel", 6}, {"VisibleFind", 5}, {"VisibleAyuda", 8},
};

// Read from the application palette at each call, so the default colour follows the palette in
// force.
QColor CaraDeBoton() {
    return QApplication::palette().color(QPalette::Button);
}

}  // namespace

Botones::Botones(QWidget *parent) : QWidget(parent), m_backColor(CaraDeBoton()) {
    QFont fuente(QStringLiteral("Tahoma"));
    fuente.setPointSizeF(8.25);
    fuente.setBold(true);
    for (int i = 1; i <= 8; ++i) {
        // The bar is the parent and deletes the buttons; the array only points to them.
        auto *boton = new QToolButton(this);
        boton->setFont(fuente);
        boton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        boton->setIconSize(QSize(APixeles(AnchoBoton) - 12, APixeles(AltoBoton) - 12));
        // The index is captured by value, since i changes as the loop goes on.
        connect(boton, &QToolButton::clicked, this, [this, i] { Click(i); });
        cmdBotones[i] = boton;
    }
    resize(sizeHint());
    // Created with every button hidden; a bar placed without changes shows all eight.
    AplicarConfiguracion();
    m_visible.fill(true);
    AplicarConfiguracion();
}

// A fixed size, whatever number of buttons is shown.
QSize Botones::sizeHint() const {
    return {APixeles(6810), APixeles(810)};
}

// Takes an index from 1 to 8. Hiding or showing one button moves those after it, so the whole bar
// is applied again.
void Botones::SetVisible(int indice, bool value) {
    m_visible[indice] = value;
    AplicarConfiguracion();
}

void Botones::AplicarConfiguracion() {
    for (int i = 1; i <= 8; ++i) {
        const Definicion &definicion = Definiciones[i];
        QToolButton *boton = cmdBotones[i];
        boton->setIcon(definicion.conDibujo ? style()->standardIcon(definicion.dibujo) : QIcon());
        boton->setToolTip(QString::fromUtf8(definicion.toolTip));
        boton->setProperty("Tag", QString::fromUtf8(definicion.tag));
        boton->setVisible(m_visible[i]);
    }
    Acomodar();
}

// Gives each shown button the next free place. With only buttons 1 and 3 visible, they land at 100
// and 930 twips.
void Botones::Acomodar() {
    int izquierda = PrimerIzquierda;
    for (int i = 1; i <= 8; ++i) {
        // A hidden button takes no space and keeps its previous geometry and left edge.
        if (!m_visible[i]) continue;
        m_leftTwips[i] = izquierda;
        cmdBotones[i]->setGeometry(APixeles(izquierda), APixeles(ArribaBoton), APixeles(AnchoBoton),
                                   APixeles(AltoBoton));
        izquierda += AnchoBoton + Separacion;
    }
}

void Botones::Click(int indice) {
    // A local copy is needed because the signal passes a non-const reference; a listener that
    // alters it does not change the button's tag.
    QString boton = cmdBotones[indice]->property("Tag").toString();
    Q_EMIT OnClick(boton);
}

void Botones::ReadProperties(const PropertyBag &bag) {
    // A name absent from the bag counts as visible. The flags are written directly so that the bar
    // is laid out once, not after each of them.
    for (const auto &[nombre, indice] : Persistidos) m_visible[indice] = bag.ReadBool(nombre, true);
    m_backColor = bag.ReadProperty("BackColor", CaraDeBoton()).value<QColor>();
    AplicarConfiguracion();
}

// Uses the same names and defaults as ReadProperties; a default changed in one must be changed in
// the other, or a stored bar would read back differently.
void Botones::WriteProperties(PropertyBag &bag) const {
    for (const auto &[nombre, indice] : Persistidos) bag.WriteProperty(nombre, m_visible[indice], true);
    bag.WriteProperty("BackColor", m_backColor, CaraDeBoton());
}
