#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;

namespace controls {
class PropertyBag;
}

// A product group of the current company (Rubros with Referencia -1) and one of its sub-groups,
// and the condition on products that the choice makes. Choosing a group, by the user or from code,
// lists its sub-groups anew.
class SRubros : public QWidget {
    Q_OBJECT
public:
    explicit SRubros(QWidget *parent = nullptr);

    QWidget *picRubros;
    QGroupBox *fraRubros;
    QLabel *lblRubros;
    QLabel *lblSubRubros;
    QComboBox *cboRubros;
    QComboBox *cboSubRubros;

    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &value);
    // Fills the groups; the first is selected, which lists its sub-groups.
    void InitControl();
    bool Validated() const { return true; }
    // " 'nothing' = 'nothing' ", then " AND " + prefix + "Rubro = " + the group and, with a
    // sub-group chosen, " AND " + prefix + "SubRubro = " + it. The prefix ("Productos." when empty)
    // comes back ending in ".".
    QString GetSQL(QString &prefijo) const;
    // The value of the last item selected in each list (-1 for the first item).
    std::int32_t IdRubro() const { return m_idRubro; }
    std::int32_t IdSubRubro() const { return m_idSubRubro; }

    // The reactions to a selection in each list, called by the lists and by the fills.
    void cboRubros_Click();
    void cboSubRubros_Click();

    // "BackColor", the button face when not stored.
    void ReadProperties(const controls::PropertyBag &bag);
    void WriteProperties(controls::PropertyBag &bag) const;

private:
    QColor m_backColor;
    std::int32_t m_idRubro = 0;
    std::int32_t m_idSubRubro = 0;
};
