#pragma once

#include <QWidget>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;

namespace platform::db {
class Recordset;
}

// One line to choose an additional field and switch its use on and off: the caption, the list of
// fields the host loads, and "Usar campos adicionales". The chosen field counts only while the box
// is ticked. ComodinValor reads the stored value of the field named by the caption.
class ElegirComodin : public QWidget {
    Q_OBJECT
public:
    explicit ElegirComodin(QWidget *parent = nullptr);

    QLabel *lblCampo;
    QComboBox *cboComodines;
    QCheckBox *chkUsarComodines;

    QString Label() const;
    // Sets the caption and moves the list and the box to its right.
    void SetLabel(const QString &value);
    QString ComodinNombre() const;
    std::int32_t ComodinItemData() const;
    bool UsaComodines() const;
    void SetUsaComodines(bool value);

    // The value stored for the owner row of the field whose name is the caption; empty without one.
    // A failing query reaches the caller.
    QString ComodinValor(std::int32_t IdCampo, const QString &Tabla) const;
    // Fills the list from every row of the recordset (text and item value from the named columns);
    // the number of items added. A Null shown value is error 94, the items added before it stay.
    static std::int32_t LlenarCombo(QComboBox *cboComboBox, platform::db::Recordset &rstDatos,
                                    const QString &strCampoItemData, const QString &strCampoList);
    // The control's list from field definitions ("IdComodin", "Nombre"); an empty set keeps it.
    void CargarCombo(platform::db::Recordset &rstDatos);
    // Selects the field with that id; none when no item has it.
    void Posicionarse(std::int32_t id);

    // Twips, as laid out.
    int ListaLeft() const { return m_listaLeft; }
    int CasillaLeft() const { return m_casillaLeft; }
    int AnchoTwips() const { return m_ancho; }

private:
    void Distribuir();

    int m_listaLeft = 675, m_casillaLeft = 2400, m_ancho = 4530;
};
