#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace controls {
class PropertyBag;
}

// One text condition of a search on one line: a check box that switches it on, the subject, the
// field searched, "contiene" or "contiene exactamente", and the value. The host fills the fields
// (AddField or a clsFiltros preset), tests Status and adds GetSQL to its own query. Laid out in
// twips; rows of one window can be lined up on their comparison list (AlignPoint).
class VornFiltro : public QWidget {
    Q_OBJECT
public:
    explicit VornFiltro(QWidget *parent = nullptr);

    QCheckBox *chkTable;
    QLabel *lblSubject;
    QComboBox *cboFields;
    QComboBox *cboContiene;
    QLineEdit *txtValue;

    QString Table() const { return m_table; }
    // A table given while the subject is still "{Subject}" becomes the subject too.
    void SetTable(const QString &value);
    QString WhereSQL() const { return m_whereSql; }
    void SetWhereSQL(const QString &value) { m_whereSql = value; }
    QString Subject() const;
    void SetSubject(const QString &value);

    // Adds a field; an empty alias takes the name (and the caller's variable receives it).
    // Returns its position.
    std::int16_t AddField(const QString &Name, const QString &TempName, QString &Alias);
    std::int16_t AddField(const QString &Name, const QString &TempName, const QString &Alias = QString());
    void ClearFields();
    void SelectField(std::int32_t index);
    std::int16_t FieldsCount() const;
    // The alias shown for the selected field; empty when none is selected.
    QString Field() const;

    bool ExactMatch() const;
    void SetExactMatch(bool value);
    QString Value() const;
    void SetValue(const QString &value);
    bool AutoAlign() const { return m_autoAlign; }
    void SetAutoAlign(bool value);
    // The left edge of the comparison list less 60 twips.
    std::int32_t AlignPoint() const { return m_contieneLeft - 60; }
    // Lines the comparison list up at the point (field list 120 twips before it); ignored while
    // AutoAlign is on.
    void SetAlignPoint(std::int32_t value);
    bool Status() const;
    void SetStatus(bool value);

    // The condition on the selected field: its Name when `TempField`, else its TempName, behind
    // `TablePrefix` (Table when empty). Starts with a blank, no " AND "; empty with no field
    // selected or a column that cannot be named. Status is the host's to test.
    QString GetSQL(const QString &TablePrefix, bool TempField) const;

    // "AlignPoint", "AutoAlign", "ExactMatch", "Status", "Subject", "Table", "Value", "WhereSQL",
    // in this order; a value that cannot be read ends the reading.
    void ReadProperties(const controls::PropertyBag &bag);
    void WriteProperties(controls::PropertyBag &bag) const;

    // Twips, for the host and tests: the parts' left edges and widths as laid out.
    int FieldsLeft() const { return m_fieldsLeft; }
    int FieldsWidth() const { return m_fieldsWidth; }
    int ContieneLeft() const { return m_contieneLeft; }
    int ValueLeft() const { return m_valueLeft; }
    int ValueWidth() const { return m_valueWidth; }
    int WidthTwips() const { return m_width; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Distribuir();
    void AlMarcar(bool marcado);

    QString m_table, m_whereSql;
    bool m_autoAlign = false;
    int m_fieldsLeft = 1200, m_fieldsWidth = 390, m_contieneLeft = 1680, m_contieneWidth = 2055;
    int m_valueLeft = 3840, m_valueWidth = 5655, m_width = 9510;
    bool m_distribuyendo = false;
    // In step with the positions of cboFields.
    std::vector<QString> m_names, m_aliases, m_tempNames;
};
