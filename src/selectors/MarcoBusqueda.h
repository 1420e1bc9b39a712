#pragma once

#include <QColor>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

class InputBox;
class QGroupBox;
class QToolButton;

namespace controls {
class PropertyBag;
}
namespace platform::db {
class Recordset;
}

// What the code-lookup controls and the category picker share: the frame that holds their parts,
// the four settings kept with the host window, the find buttons that start a box's own search and
// the wait window around the loading of their lists. Laid out in twips as designed; the control
// does not rearrange its parts when the window resizes it.
class MarcoBusqueda : public QWidget {
    Q_OBJECT
public:
    QGroupBox *Frame1;

    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &value);
    QString Caption() const;
    void SetCaption(const QString &value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value) { setEnabled(value); }
    QString SQLWhere() const { return m_sqlWhere; }
    void SetSQLWhere(const QString &value) { m_sqlWhere = value; }
    // Whether the frame, and with it everything the control shows, is visible.
    bool VisibleEnPantalla() const;

    // "Caption", "BackColor", "Enabled" and "SQLWhere", in this order, each through its property.
    // A setting that is not stored keeps its value; one that cannot be read ends the reading.
    void ReadProperties(const controls::PropertyBag &bag);
    // The caption only when not empty, the other three always.
    void WriteProperties(controls::PropertyBag &bag) const;

protected:
    using Lista = std::unique_ptr<platform::db::Recordset>;

    MarcoBusqueda(QWidget *parent, QSize controlTwips, QRect marcoTwips);
    ~MarcoBusqueda() override;

    void SetVisibleEnPantallaMarco(bool value);
    // A box of Tipo 0 with its caption at its left, 15 characters at most.
    InputBox *CrearCaja(const QString &caption, QRect twips, int textLeftTwips);
    // The graphical find button beside a box: moves the focus into the box and runs its search.
    QToolButton *CrearBotonBuscar(InputBox *caja, QPoint twips);
    // Opens each statement into its list (a new recordset each time) behind the wait window.
    static void AbrirListas(const QString &textoEspera,
                            const std::vector<std::pair<Lista *, QString>> &listas);
    static void CerrarLista(Lista &lista);

    // The parts the colour reaches besides the control itself.
    virtual void PintarPartes(const QColor &color) = 0;

private:
    QColor m_backColor;
    QString m_sqlWhere;
};
