/*
 * Lets the user narrow products by a group and one of its sub-groups, both read from the single
 * table Rubros. InitControl fills the groups and hands over to cboRubros_Click, which stores the
 * group's id and refills the sub-groups, and that in turn ends in cboSubRubros_Click, so a change
 * at the top always runs down the chain. GetSQL reads the lists themselves, not the stored ids.
 * The fill depends on the session's company filter at the moment it runs.
 */
#include "selectors/SRubros.h"

#include "common/ConsultasComunes.h"
#include "controls/PropertyBag.h"
#include "controls/Twips.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/ColorDeFondo.h"
#include "selectors/ListasMaestras.h"
#include "session/EstadoSesion.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>

using controls::APixeles;

namespace {

// A condition that is true for every row, so that a host can put GetSQL's result after " AND "
// even with nothing chosen, and further conditions can follow it.
const QString Tautologia = QStringLiteral(" 'nothing' = 'nothing' ");
const QString TodosLosRubros = QStringLiteral("(Todos los Rubros)");
const QString TodosLosSubRubros = QStringLiteral("(Todos los Sub-Rubros)");

void LlenarRubros(QComboBox *lista, const QString &condicion, const QString &todos) {
    ListasMaestras::Llenar(
        lista, {QStringLiteral("Rubros"), QStringLiteral("Nombre"), QStringLiteral("IdRubro"), condicion,
                todos, todos, QStringLiteral("Nombre")});
}

}  // namespace

SRubros::SRubros(QWidget *parent) : QWidget(parent), m_backColor(selectors::CaraDeBoton()) {
    resize(APixeles(5295), APixeles(975));
    picRubros = new QWidget(this);
    picRubros->setGeometry(0, 0, APixeles(5295), APixeles(975));
    fraRubros = new QGroupBox(picRubros);
    fraRubros->setGeometry(0, 0, APixeles(5295), APixeles(975));
    lblRubros = new QLabel(QStringLiteral("Rubros :"), fraRubros);
    lblRubros->move(APixeles(120), APixeles(270));
    lblSubRubros = new QLabel(QStringLiteral("Subrubros :"), fraRubros);
    lblSubRubros->move(APixeles(120), APixeles(630));
    cboRubros = new QComboBox(fraRubros);
    cboRubros->setGeometry(APixeles(1200), APixeles(210), APixeles(3975), cboRubros->sizeHint().height());
    cboSubRubros = new QComboBox(fraRubros);
    cboSubRubros->setGeometry(APixeles(1200), APixeles(570), APixeles(3975),
                              cboSubRubros->sizeHint().height());
    for (QLabel *etiqueta : {lblRubros, lblSubRubros}) etiqueta->adjustSize();
    for (QComboBox *lista : {cboRubros, cboSubRubros}) {
        lista->setEditable(false);
        ListasMaestras::EnterPasaAlSiguiente(lista);
    }
    connect(cboRubros, &QComboBox::currentIndexChanged, this, [this] { cboRubros_Click(); });
    connect(cboSubRubros, &QComboBox::currentIndexChanged, this, [this] { cboSubRubros_Click(); });
    setFocusProxy(cboRubros);
    SetBackColor(m_backColor);
    // Comes last because it fills both lists, which must exist and be connected by then.
    InitControl();
}

void SRubros::InitControl() {
    {
        // Filling changes the current index several times; with signals blocked the sub-groups are
        // not read for each change, only once by the explicit call below.
        const QSignalBlocker bloqueo(cboRubros);
        LlenarRubros(cboRubros,
                     QStringLiteral("Referencia = -1 AND ") + mMainTramvale::Sesion().FiltroEmpresa,
                     TodosLosRubros);
    }
    cboRubros_Click();
}

void SRubros::cboRubros_Click() {
    m_idRubro = cboRubros->currentData().toInt();
    {
        const QSignalBlocker bloqueo(cboSubRubros);
        // A sub-group holds its group's id in Referencia, while a group holds -1. With the first
        // item chosen the id is -1, and the two tests contradict each other on purpose: without
        // "<> -1" every group would be listed as a sub-group.
        LlenarRubros(cboSubRubros,
                     QStringLiteral("Referencia <> -1 AND Referencia = ") + consultas::numero(m_idRubro) +
                         QStringLiteral(" AND ") + mMainTramvale::Sesion().FiltroEmpresa,
                     TodosLosSubRubros);
    }
    cboSubRubros_Click();
}

void SRubros::cboSubRubros_Click() {
    m_idSubRubro = cboSubRubros->currentData().toInt();
}

QString SRubros::GetSQL(QString &prefijo) const {
    if (prefijo.isEmpty()) prefijo = QStringLiteral("Productos.");
    if (!prefijo.endsWith(QLatin1Char('.'))) prefijo += QLatin1Char('.');
    // The prefix is already completed here, so the caller gets it back even when no group
    // restricts the query. With prefix "P", group 7 and sub-group 12 the result ends in "AND
    // P.Rubro = 7 AND P.SubRubro = 12".
    if (cboRubros->currentIndex() <= 0) return Tautologia;
    QString sql = Tautologia + QStringLiteral(" AND ") + prefijo + QStringLiteral("Rubro = ") +
                  consultas::numero(cboRubros->currentData().toInt());
    if (cboSubRubros->currentIndex() > 0)
        sql += QStringLiteral(" AND ") + prefijo + QStringLiteral("SubRubro = ") +
               consultas::numero(cboSubRubros->currentData().toInt());
    return sql;
}

void SRubros::SetBackColor(const QColor &value) {
    m_backColor = value;
    for (QWidget *parte :
         std::initializer_list<QWidget *>{this, picRubros, fraRubros, lblRubros, lblSubRubros})
        selectors::PintarFondo(parte, value);
}

void SRubros::ReadProperties(const controls::PropertyBag &bag) {
    try {
        // A colour that cannot be read leaves the current one in place, and the error is cleared
        // so that loading goes on.
        SetBackColor(bag.ReadColor(QStringLiteral("BackColor"), selectors::CaraDeBoton()));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();
    }
}

void SRubros::WriteProperties(controls::PropertyBag &bag) const {
    bag.WriteProperty(QStringLiteral("BackColor"), m_backColor, selectors::CaraDeBoton());
}
