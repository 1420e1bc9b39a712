/*
 * Shows a field's name, a list of its possible additional fields and a box that switches their use
 * on or off. The list is filled from a recordset the host passes to CargarCombo, and its choice
 * counts only while the box is checked. SetLabel lays the row out again from the caption's width
 * and resizes the whole control. The label is also a search key: ComodinValor looks for the
 * additional field whose name equals its text.
 */
#include "selectors/ElegirComodin.h"

#include "common/ConsultasComunes.h"
#include "common/basFuncionesCompartidas.h"
#include "controls/Twips.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeErrors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <algorithm>

using controls::APixeles;
using controls::ATwips;

namespace {

// All in twips; Distribuir adds the label's width to them after converting it back from pixels.
constexpr int IzquierdaEtiqueta = 120, AnchoLista = 1575, AnchoCasilla = 2175, Alto = 450;

}  // namespace

ElegirComodin::ElegirComodin(QWidget *parent)
    : QWidget(parent),
      lblCampo(new QLabel(QStringLiteral("Label1"), this)),
      cboComodines(new QComboBox(this)),
      chkUsarComodines(new QCheckBox(QStringLiteral("Usar campos adicionales"), this)) {
    setObjectName(QStringLiteral("ElegirComodin"));
    lblCampo->setObjectName(QStringLiteral("lblCampo"));
    cboComodines->setObjectName(QStringLiteral("cboComodines"));
    chkUsarComodines->setObjectName(QStringLiteral("chkUsarComodines"));
    lblCampo->move(APixeles(IzquierdaEtiqueta), APixeles(120));
    lblCampo->adjustSize();
    cboComodines->setEditable(false);
    // Connected before the box is first checked, so the list follows the box from the start.
    connect(chkUsarComodines, &QCheckBox::toggled, cboComodines, &QWidget::setEnabled);
    chkUsarComodines->setChecked(true);
    // As designed; the caption's own width lays the row out from the first SetLabel on.
    cboComodines->setGeometry(APixeles(m_listaLeft), APixeles(75), APixeles(AnchoLista), APixeles(315));
    chkUsarComodines->setGeometry(APixeles(m_casillaLeft), APixeles(120), APixeles(AnchoCasilla),
                                  APixeles(255));
    resize(APixeles(m_ancho), APixeles(Alto));
}

QString ElegirComodin::Label() const {
    return lblCampo->text();
}

void ElegirComodin::SetLabel(const QString &value) {
    lblCampo->setText(value);
    lblCampo->adjustSize();
    Distribuir();
}

// Works from left to right, each position resting on the one before. A label 600 twips wide puts
// the list at 120 + 600 + 75 = 795 and the box at 795 + 1575 + 150 = 2520; with the design width
// of 2175 the control becomes 2520 + 2175 + 120 = 4815 wide.
void ElegirComodin::Distribuir() {
    m_listaLeft = IzquierdaEtiqueta + ATwips(lblCampo->width()) + 75;
    m_casillaLeft = m_listaLeft + AnchoLista + 150;
    // The box keeps its design width unless the screen's font needs more for its caption.
    const int casilla = std::max(AnchoCasilla, ATwips(chkUsarComodines->sizeHint().width()));
    m_ancho = m_casillaLeft + casilla + 120;
    cboComodines->move(APixeles(m_listaLeft), cboComodines->y());
    chkUsarComodines->setGeometry(APixeles(m_casillaLeft), chkUsarComodines->y(), APixeles(casilla),
                                  chkUsarComodines->height());
    resize(APixeles(m_ancho), height());
}

QString ElegirComodin::ComodinNombre() const {
    return UsaComodines() && cboComodines->currentIndex() >= 0 ? cboComodines->currentText() : QString();
}

// An unchecked box gives -1 even if an item is still selected in the list, matching the empty name
// from ComodinNombre.
std::int32_t ElegirComodin::ComodinItemData() const {
    return UsaComodines() && cboComodines->currentIndex() >= 0 ? cboComodines->currentData().toInt() : -1;
}

bool ElegirComodin::UsaComodines() const {
    return chkUsarComodines->isChecked();
}

void ElegirComodin::SetUsaComodines(bool value) {
    chkUsarComodines->setChecked(value);
    // Qt emits toggled just when the state changes, so this sets the list right even if the box
    // already had the value.
    cboComodines->setEnabled(value);
}

QString ElegirComodin::ComodinValor(std::int32_t IdCampo, const QString &Tabla) const {
    using platform::db::SqlQuote::text;
    consultas::Consulta valor(QStringLiteral("select Valor from ComodinesValores,Comodines where "
                                             "Comodines.IdComodin=ComodinesValores.IdComodin "
                                             "and ComodinesValores.IdCampo=") +
                              QString::number(IdCampo) + QStringLiteral(" and Comodines.Nombre=") +
                              text(Label()) + QStringLiteral(" and Comodines.Tabla=") + text(Tabla));
    // No stored value and a null one both come back as an empty text.
    if (valor.vacia()) return QString();
    return basFuncionesCompartidas::NullDefault(valor.valor(QStringLiteral("Valor")), QString());
}

std::int32_t ElegirComodin::LlenarCombo(QComboBox *cboComboBox, platform::db::Recordset &rstDatos,
                                        const QString &strCampoItemData, const QString &strCampoList) {
    // Cleared before the test for rows, so an empty recordset leaves an empty list. CargarCombo
    // tests first and in that case keeps the items it had.
    cboComboBox->clear();
    std::int32_t agregados = 0;
    if (rstDatos.EOF_()) return 0;
    // Rewinds first, so rows already passed are included. The loop leaves the recordset at its
    // end, where a second call with it would add nothing and return 0.
    for (rstDatos.moveFirst(); !rstDatos.EOF_(); rstDatos.moveNext()) {
        const QVariant texto = rstDatos.value(strCampoList);
        // A null text stops the filling with an error; the rows added before it stay in the list.
        if (texto.isNull()) platform::RuntimeErrors::raise(platform::RuntimeErrors::InvalidUseOfNull);
        cboComboBox->addItem(platform::CStr(texto), platform::CLng(rstDatos.value(strCampoItemData)));
        ++agregados;
    }
    // Qt selects the first item added to an empty list; this leaves the choice to the user or to
    // Posicionarse.
    cboComboBox->setCurrentIndex(-1);
    return agregados;
}

void ElegirComodin::CargarCombo(platform::db::Recordset &rstDatos) {
    if (rstDatos.EOF_()) return;
    LlenarCombo(cboComodines, rstDatos, QStringLiteral("IdComodin"), QStringLiteral("Nombre"));
}

void ElegirComodin::Posicionarse(std::int32_t id) {
    // findData gives -1 for an id that is not in the list, which clears the selection.
    cboComodines->setCurrentIndex(cboComodines->findData(id));
}
