/*
 * Builds the frame, text boxes and find buttons of the lookup controls, opens their record lists
 * behind a wait window and keeps their settings in a property bag. A derived class passes its
 * measures in twips to the constructor, then makes each box before the button that serves it.
 * Colour changes start in SetBackColor and reach the derived class's own parts through
 * PintarPartes.
 */
#include "selectors/MarcoBusqueda.h"

#include "controls/InputBox.h"
#include "controls/PropertyBag.h"
#include "controls/Twips.h"
#include "controls/frmMess.h"
#include "data/ConexionPrincipal.h"
#include "data/basFuncionesCompartidasADO.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/ColorDeFondo.h"

#include <QGroupBox>
#include <QStyle>
#include <QToolButton>

using controls::APixeles;

namespace {

QRect EnPixeles(QRect twips) {
    return {APixeles(twips.x()), APixeles(twips.y()), APixeles(twips.width()), APixeles(twips.height())};
}

}  // namespace

// The colour is only stored here. SetBackColor must not be called from this constructor, because
// it calls PintarPartes, which is pure virtual until the derived class is being built.
MarcoBusqueda::MarcoBusqueda(QWidget *parent, QSize controlTwips, QRect marcoTwips)
    : QWidget(parent), m_backColor(selectors::CaraDeBoton()) {
    Frame1 = new QGroupBox(this);
    Frame1->setGeometry(EnPixeles(marcoTwips));
    resize(APixeles(controlTwips.width()), APixeles(controlTwips.height()));
    setAutoFillBackground(true);
}

MarcoBusqueda::~MarcoBusqueda() = default;

void MarcoBusqueda::SetBackColor(const QColor &value) {
    m_backColor = value;
    selectors::PintarFondo(this, value);
    PintarPartes(value);
}

QString MarcoBusqueda::Caption() const {
    return Frame1->title();
}

void MarcoBusqueda::SetCaption(const QString &value) {
    Frame1->setTitle(value);
}

// Asks about the frame's own hiding. isVisible would also be false while the host window has not
// been shown yet.
bool MarcoBusqueda::VisibleEnPantalla() const {
    return !Frame1->isHidden();
}

void MarcoBusqueda::SetVisibleEnPantallaMarco(bool value) {
    Frame1->setVisible(value);
}

// The position counts from the frame's corner, not the control's, and the frame owns the box.
InputBox *MarcoBusqueda::CrearCaja(const QString &caption, QRect twips, int textLeftTwips) {
    auto *caja = new InputBox(Frame1);
    caja->setGeometry(EnPixeles(twips));
    caja->SetTipo(TipoTexto);
    caja->SetCaption(caption);
    caja->SetTextLeft(textLeftTwips);
    caja->SetAutoTextLeft(true);
    caja->SetMaxLenght(15);
    caja->SetDecimales(0);
    return caja;
}

QToolButton *MarcoBusqueda::CrearBotonBuscar(InputBox *caja, QPoint twips) {
    auto *boton = new QToolButton(Frame1);
    boton->setGeometry(APixeles(twips.x()), APixeles(twips.y()), APixeles(300), APixeles(300));
    boton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    boton->setIconSize(QSize(16, 16));
    boton->setAutoRaise(true);
    // The button never takes the focus itself; the click handler puts it in the box before
    // starting the search there.
    boton->setFocusPolicy(Qt::NoFocus);
    // The box is the connection's context, so the handler is disconnected when the box is
    // destroyed.
    connect(boton, &QToolButton::clicked, caja, [caja] {
        caja->setFocus();
        caja->SimulateKeyF1();
    });
    return boton;
}

void MarcoBusqueda::AbrirListas(const QString &textoEspera,
                                const std::vector<std::pair<Lista *, QString>> &listas) {
    frmMess &espera = frmMess::Instancia();
    espera.Mensaje(textoEspera);
    espera.Mostrar();
    try {
        // The first VbError ends the loop. If the second of three statements fails, the first list
        // is open, the second holds a recordset whose opening failed and the third keeps what it
        // had.
        for (const auto &[lista, sentencia] : listas) {
            CerrarLista(*lista);
            *lista = std::make_unique<platform::db::Recordset>();
            (*lista)->open(sentencia, data::ConexionPrincipalAbierta(), platform::db::CursorType::Static);
        }
    } catch (const platform::VbError &error) {
        // Nothing in the controls reads the lists: a failure is only recorded.
        platform::ErrorState::set(error);
    }
    // Placed after the handler so that the wait window closes after a recorded failure too.
    espera.Cerrar();
}

void MarcoBusqueda::CerrarLista(Lista &lista) {
    basFuncionesCompartidasADO::CerrarRecordset(lista);
}

void MarcoBusqueda::ReadProperties(const controls::PropertyBag &bag) {
    // One handler covers all four settings, so the order matters: an unreadable BackColor leaves
    // the new Caption in place and Enabled and SQLWhere unread.
    try {
        if (bag.contains("Caption")) SetCaption(bag.ReadString("Caption", QString()));
        if (bag.contains("BackColor")) SetBackColor(bag.ReadColor("BackColor", m_backColor));
        if (bag.contains("Enabled")) SetEnabled(bag.ReadBool("Enabled", true));
        if (bag.contains("SQLWhere")) SetSQLWhere(bag.ReadString("SQLWhere", QString()));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // the rest keep their values, as the host's load expects
    }
}

void MarcoBusqueda::WriteProperties(controls::PropertyBag &bag) const {
    bag.WriteProperty("Caption", Caption(), QString());
    // The invalid QVariant stands for "no default", so this setting and the two after it are
    // written whatever their value.
    bag.WriteProperty("BackColor", m_backColor, QVariant());
    bag.WriteProperty("Enabled", Enabled(), QVariant());
    bag.WriteProperty("SQLWhere", m_sqlWhere, QVariant());
}
