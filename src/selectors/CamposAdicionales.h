#pragma once

#include <QColor>
#include <QWidget>
#include <cstdint>

class QComboBox;
class QGroupBox;

namespace controls {
class PropertyBag;
}

// The additional fields defined for one owner table (every company), to filter by one of them.
class CamposAdicionales : public QWidget {
    Q_OBJECT
public:
    explicit CamposAdicionales(QWidget *parent = nullptr);

    QGroupBox *Frame2;
    QComboBox *cboCampos;

    // The chosen field's id, -1 for "(Sin Filtro de Campos)"; error 381 when nothing is selected.
    std::int32_t idComodin() const;
    // Selects the field with that id; with no such item the selection stays as it was.
    void SetidComodin(std::int32_t value);
    QString Nombre() const;
    // The owner table the next CargarCombo lists ("CLIENTES" at first).
    void SetTabla(const QString &value) { m_tabla = value; }
    void CargarCombo();
    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &value);

    // "Backcolor", the button face when not stored.
    void ReadProperties(const controls::PropertyBag &bag);
    void WriteProperties(controls::PropertyBag &bag) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_tabla = QStringLiteral("CLIENTES");
    QColor m_backColor;
};
