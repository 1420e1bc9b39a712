/*
 * Builds one LIKE or equality condition from a chosen field and a typed value. The fields live in
 * two places kept in step by AddField: the aliases in the visible list, the column names in
 * vectors at the same positions, where GetSQL looks them up. Positions are held in twips and
 * turned into pixels only by Distribuir, which every change of subject, field width, alignment or
 * size goes through. ReadProperties drives the same setters as the host, so its order decides the
 * result.
 */
#include "selectors/VornFiltro.h"

#include "controls/PropertyBag.h"
#include "controls/Twips.h"
#include "platform/db/SqlLike.h"
#include "platform/db/SqlQuote.h"
#include "platform/runtime/ErrorState.h"
#include "selectors/NombresSql.h"
#include "session/EstadoSesion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

using controls::APixeles;
using controls::ATwips;

namespace {

// Doubles as a marker: while the label still shows this text, SetTable treats the subject as not
// given and replaces it.
const QString SubjectInicial = QStringLiteral("{Subject}");
constexpr int Alto = 315, AnchoMinimo = 5760, Separacion = 120;
constexpr int IzquierdaEtiqueta = 360;

}  // namespace

VornFiltro::VornFiltro(QWidget *parent)
    : QWidget(parent),
      chkTable(new QCheckBox(this)),
      lblSubject(new QLabel(SubjectInicial, this)),
      cboFields(new QComboBox(this)),
      cboContiene(new QComboBox(this)),
      txtValue(new QLineEdit(this)) {
    setObjectName(QStringLiteral("VornFiltro"));
    chkTable->setObjectName(QStringLiteral("chkTable"));
    lblSubject->setObjectName(QStringLiteral("lblSubject"));
    cboFields->setObjectName(QStringLiteral("cboFields"));
    cboContiene->setObjectName(QStringLiteral("cboContiene"));
    txtValue->setObjectName(QStringLiteral("txtValue"));
    chkTable->setGeometry(0, APixeles(30), APixeles(255), APixeles(255));
    chkTable->setLayoutDirection(Qt::RightToLeft);
    lblSubject->move(APixeles(IzquierdaEtiqueta), APixeles(45));
    lblSubject->adjustSize();
    cboContiene->addItems({QStringLiteral("contiene"), QStringLiteral("contiene exactamente")});
    cboContiene->setCurrentIndex(0);
    // Connected before ReadProperties runs, so that the stored Status already acts on the other
    // parts.
    connect(chkTable, &QCheckBox::toggled, this, &VornFiltro::AlMarcar);
    resize(APixeles(m_width), APixeles(Alto));
    // A row placed on a window takes the stored defaults, in their order.
    ReadProperties(controls::PropertyBag());
}

void VornFiltro::SetTable(const QString &value) {
    m_table = value;
    if (!value.isEmpty() && Subject() == SubjectInicial) SetSubject(value);
}

QString VornFiltro::Subject() const {
    return lblSubject->text();
}

void VornFiltro::SetSubject(const QString &value) {
    lblSubject->setText(value);
    lblSubject->adjustSize();
    Distribuir();
}

std::int16_t VornFiltro::AddField(const QString &Name, const QString &TempName, QString &Alias) {
    if (Alias.isEmpty()) Alias = Name;
    // A list's first item is not chosen by adding it: the row stays without a field until one is
    // selected.
    const int elegido = cboFields->currentIndex();
    cboFields->addItem(Alias);
    cboFields->setCurrentIndex(elegido);
    // The list grows to its widest alias and never shrinks: an alias 900 twips wide asks for 1380,
    // and a shorter one added later changes nothing.
    const int ancho = ATwips(QFontMetrics(cboFields->font()).horizontalAdvance(Alias)) + 480;
    if (ancho > m_fieldsWidth) {
        m_fieldsWidth = ancho;
        Distribuir();
    }
    const size_t cantidad = size_t(cboFields->count());
    // Sizing to the list's count, instead of appending, also drops what the vectors still held
    // from before a ClearFields: after clearing five fields, the first new one cuts them to one
    // entry, which is then overwritten.
    m_names.resize(cantidad);
    m_aliases.resize(cantidad);
    m_tempNames.resize(cantidad);
    m_names.back() = Name;
    m_aliases.back() = Alias;
    m_tempNames.back() = TempName;
    return std::int16_t(cantidad - 1);
}

std::int16_t VornFiltro::AddField(const QString &Name, const QString &TempName, const QString &Alias) {
    QString alias = Alias;
    return AddField(Name, TempName, alias);
}

void VornFiltro::ClearFields() {
    // The name vectors are left as they are; with the list empty no position is selected, so
    // GetSQL returns nothing, and the next AddField trims them.
    cboFields->clear();
}

void VornFiltro::SelectField(std::int32_t index) {
    // An index of -1 leaves the row without a field, and GetSQL then gives an empty condition.
    cboFields->setCurrentIndex(std::int16_t(index));
}

std::int16_t VornFiltro::FieldsCount() const {
    return std::int16_t(cboFields->count());
}

QString VornFiltro::Field() const {
    return cboFields->currentIndex() < 0 ? QString() : cboFields->currentText();
}

bool VornFiltro::ExactMatch() const {
    return cboContiene->currentIndex() == 1;
}

void VornFiltro::SetExactMatch(bool value) {
    cboContiene->setCurrentIndex(value ? 1 : 0);
}

QString VornFiltro::Value() const {
    return txtValue->text();
}

void VornFiltro::SetValue(const QString &value) {
    txtValue->setText(value);
}

void VornFiltro::SetAutoAlign(bool value) {
    m_autoAlign = value;
    Distribuir();
}

void VornFiltro::SetAlignPoint(std::int32_t value) {
    if (m_autoAlign) return;
    // Keeps 60 twips on each side of the point. For 1620 and a field list 390 wide, the field list
    // starts at 1170 and ends at 1560, and the comparison list starts at 1680, from which
    // AlignPoint gives 1620 back.
    m_fieldsLeft = value - m_fieldsWidth - 60;
    m_contieneLeft = value + 60;
    Distribuir();
}

bool VornFiltro::Status() const {
    return chkTable->isChecked();
}

void VornFiltro::SetStatus(bool value) {
    chkTable->setChecked(value);
    // setChecked emits toggled only when the state changes. A new box is unchecked while its parts
    // are enabled, so a stored false would leave them enabled without this direct call.
    AlMarcar(value);
}

void VornFiltro::AlMarcar(bool marcado) {
    for (QWidget *parte : std::initializer_list<QWidget *>{lblSubject, cboFields, cboContiene, txtValue})
        parte->setEnabled(marcado);
}

void VornFiltro::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Distribuir resizes the row itself; without this test that resize would come back here and
    // lay everything out again, from a width rounded through pixels.
    if (m_distribuyendo) return;
    m_width = ATwips(width());
    Distribuir();
}

// Computes each part from the one to its left and gives the value box what remains. With automatic
// layout, a subject 600 twips wide and a field list of 390 put the fields at 1080, the comparison
// at 1590 and the value at 3765, which leaves 5745 of a width of 9510. Without it the first two
// positions stay as SetAlignPoint left them.
void VornFiltro::Distribuir() {
    m_distribuyendo = true;
    m_width = std::max(m_width, AnchoMinimo);
    if (m_autoAlign) {
        m_fieldsLeft = IzquierdaEtiqueta + ATwips(lblSubject->width()) + Separacion;
        m_contieneLeft = m_fieldsLeft + m_fieldsWidth + Separacion;
    }
    m_valueLeft = m_contieneLeft + m_contieneWidth + Separacion;
    m_valueWidth = m_width - m_valueLeft;
    resize(APixeles(m_width), APixeles(Alto));
    cboFields->setGeometry(APixeles(m_fieldsLeft), 0, APixeles(m_fieldsWidth), APixeles(Alto));
    cboContiene->setGeometry(APixeles(m_contieneLeft), 0, APixeles(m_contieneWidth), APixeles(Alto));
    // Wide fields can push the value's left edge past the row's end, making the width negative; it
    // is then shown as 0.
    txtValue->setGeometry(APixeles(m_valueLeft), APixeles(15), std::max(0, APixeles(m_valueWidth)),
                          APixeles(285));
    m_distribuyendo = false;
}

QString VornFiltro::GetSQL(const QString &TablePrefix, bool TempField) const {
    const int posicion = cboFields->currentIndex();
    // No selection gives -1; the size test also keeps the position inside the vectors should
    // something have been added to the public list directly.
    if (posicion < 0 || size_t(posicion) >= m_names.size()) return QString();
    const QString prefijo = TablePrefix.isEmpty() ? m_table : TablePrefix;
    const auto columna =
        selectors::NombreSql(TempField ? m_names[size_t(posicion)] : m_tempNames[size_t(posicion)]);
    if (!columna) return QString();
    const QString campo =
        QStringLiteral(" LCase(") + prefijo + QLatin1Char('.') + *columna + QLatin1Char(')');
    // The value is put in lower case here and the column by LCase, so an exact match still ignores
    // case: "Ana Paz" is compared as "ana paz".
    if (ExactMatch()) return campo + QStringLiteral(" = ") + platform::db::SqlQuote::text(Value().toLower());
    // Blanks match anything between the words; a typed % or _ keeps its meaning in LIKE, and a
    // backslash is found as itself on either database.
    const auto dialecto =
        mMainTramvale::Sesion().EsMySQL() ? platform::db::Dialect::MySql : platform::db::Dialect::Jet;
    // "Ana Paz" becomes the pattern %Ana%Paz%, which needs the words in that order. An empty value
    // becomes %%, which any text matches but a null column does not.
    return campo + QStringLiteral(" LIKE lcase(") +
           platform::db::SqlLike::pattern(QLatin1Char('%') +
                                              QString(Value()).replace(QLatin1Char(' '), QLatin1Char('%')) +
                                              QLatin1Char('%'),
                                          dialecto) +
           QLatin1Char(')');
}

void VornFiltro::ReadProperties(const controls::PropertyBag &bag) {
    // Read as by a row just made: the align point comes before the automatic layout is on, so it
    // holds only for a row stored without it.
    m_autoAlign = false;
    try {
        SetAlignPoint(bag.ReadInt(QStringLiteral("AlignPoint"), 1620));
        SetAutoAlign(bag.ReadBool(QStringLiteral("AutoAlign"), true));
        SetExactMatch(bag.ReadBool(QStringLiteral("ExactMatch"), false));
        SetStatus(bag.ReadBool(QStringLiteral("Status"), true));
        // Must come before the table: SetTable fills in the subject only while it is still the
        // initial text, so a stored subject wins.
        SetSubject(bag.ReadString(QStringLiteral("Subject"), SubjectInicial));
        SetTable(bag.ReadString(QStringLiteral("Table"), QString()));
        SetValue(bag.ReadString(QStringLiteral("Value"), QString()));
        SetWhereSQL(bag.ReadString(QStringLiteral("WhereSQL"), QString()));
    } catch (const platform::VbError &) {
        platform::ErrorState::clear();  // the rest keep their values, as the host's load expects
    }
}

void VornFiltro::WriteProperties(controls::PropertyBag &bag) const {
    // The defaults here must equal those in ReadProperties, or a value equal to one default would
    // be read back as the other.
    bag.WriteProperty(QStringLiteral("AlignPoint"), AlignPoint(), 1620);
    bag.WriteProperty(QStringLiteral("AutoAlign"), m_autoAlign, true);
    bag.WriteProperty(QStringLiteral("ExactMatch"), ExactMatch(), false);
    bag.WriteProperty(QStringLiteral("Status"), Status(), true);
    bag.WriteProperty(QStringLiteral("Subject"), Subject(), SubjectInicial);
    bag.WriteProperty(QStringLiteral("Table"), m_table, QString());
    bag.WriteProperty(QStringLiteral("Value"), Value(), QString());
    bag.WriteProperty(QStringLiteral("WhereSQL"), m_whereSql, QString());
}
