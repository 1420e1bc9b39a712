/*
 * Offers the additional fields of one owner table in a framed drop-down list. The constructor
 * fills the list for the table held in m_tabla; SetTabla just stores a new name, so CargarCombo
 * has to run again before the list shows that table's fields. The chosen id is read from and
 * matched against the item values that ListasMaestras works with. SetBackColor both stores and
 * paints the colour, so WriteProperties saves what was last painted on the frame.
 */
#include "selectors/CamposAdicionales.h"

#include "controls/PropertyBag.h"
#include "controls/Twips.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/ColorDeFondo.h"
#include "selectors/ListasMaestras.h"

#include <QComboBox>
#include <QGroupBox>

using controls::APixeles;

CamposAdicionales::CamposAdicionales(QWidget *parent)
    : QWidget(parent), m_backColor(selectors::CaraDeBoton()) {
    Frame2 = new QGroupBox(QStringLiteral("Campos Adicionales"), this);
    cboCampos = new QComboBox(Frame2);
    cboCampos->setEditable(false);
    cboCampos->move(APixeles(50), APixeles(240));
    resize(APixeles(3300), APixeles(660));
    setFocusProxy(cboCampos);
    SetBackColor(m_backColor);
    CargarCombo();
}

void CamposAdicionales::CargarCombo() {
    ListasMaestras::Llenar(
        cboCampos, {QStringLiteral("Comodines"), QStringLiteral("Nombre"), QStringLiteral("IdComodin"),
                    QStringLiteral("Tabla = ") + platform::db::SqlQuote::text(m_tabla),
                    QStringLiteral("(Sin Filtro de Campos)"), QStringLiteral("(No hay Campos)"),
                    QStringLiteral("Nombre")});
}

std::int32_t CamposAdicionales::idComodin() const {
    return ListasMaestras::ValorSeleccionado(cboCampos);
}

void CamposAdicionales::SetidComodin(std::int32_t value) {
    const int posicion = ListasMaestras::PosicionDe(cboCampos, value);
    // Index -1 would clear the selection, and idComodin would then fail.
    if (posicion >= 0) cboCampos->setCurrentIndex(posicion);
}

QString CamposAdicionales::Nombre() const {
    return cboCampos->currentText();
}

void CamposAdicionales::SetBackColor(const QColor &value) {
    m_backColor = value;
    selectors::PintarFondo(Frame2, value);
}

void CamposAdicionales::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    Frame2->setGeometry(0, 0, width(), height());
    // The list starts 50 twips from the left, so taking off 100 leaves the same margin on the
    // right; max keeps a very narrow control from asking for a negative width.
    cboCampos->resize(std::max(0, width() - APixeles(100)), cboCampos->sizeHint().height());
}

void CamposAdicionales::ReadProperties(const controls::PropertyBag &bag) {
    try {
        // When the read fails SetBackColor is not reached, so the colour in use stays.
        SetBackColor(bag.ReadColor(QStringLiteral("Backcolor"), selectors::CaraDeBoton()));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
}

void CamposAdicionales::WriteProperties(controls::PropertyBag &bag) const {
    bag.WriteProperty(QStringLiteral("Backcolor"), m_backColor, selectors::CaraDeBoton());
}
