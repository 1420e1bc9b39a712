#pragma once

#include <QColor>
#include <QWidget>
#include <array>

class QToolButton;

namespace controls {
class PropertyBag;
}

// The bar of eight picture buttons; the shown ones close up from the left and a click raises
// OnClick with the button's tag.
class Botones : public QWidget {
    Q_OBJECT
public:
    explicit Botones(QWidget *parent = nullptr);

    // cmdBotones[1] .. cmdBotones[8]; index 0 is unused, as in the original array.
    std::array<QToolButton *, 9> cmdBotones{};

    bool VisibleAdd() const { return m_visible[1]; }
    void SetVisibleAdd(bool value) { SetVisible(1, value); }
    bool VisibleEdit() const { return m_visible[2]; }
    void SetVisibleEdit(bool value) { SetVisible(2, value); }
    bool VisibleDel() const { return m_visible[3]; }
    void SetVisibleDel(bool value) { SetVisible(3, value); }
    bool VisiblePrint() const { return m_visible[4]; }
    void SetVisiblePrint(bool value) { SetVisible(4, value); }
    bool VisibleExit() const { return m_visible[7]; }
    void SetVisibleExit(bool value) { SetVisible(7, value); }
    bool VisibleAyuda() const { return m_visible[8]; }
    void SetVisibleAyuda(bool value) { SetVisible(8, value); }
    bool VisibleExcel() const { return m_visible[6]; }
    void SetVisibleExcel(bool value) { SetVisible(6, value); }
    bool VisibleFind() const { return m_visible[5]; }
    void SetVisibleFind(bool value) { SetVisible(5, value); }
    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &value) { m_backColor = value; }

    // The left edge of button i in twips (meaningful while it is shown).
    int LeftTwips(int indice) const { return m_leftTwips[indice]; }

    void ReadProperties(const controls::PropertyBag &bag);
    void WriteProperties(controls::PropertyBag &bag) const;

    // Raises OnClick with the tag of button i, as a click does.
    void Click(int indice);

    QSize sizeHint() const override;

Q_SIGNALS:
    void OnClick(QString &Boton);

private:
    void SetVisible(int indice, bool value);
    void AplicarConfiguracion();
    void Acomodar();

    std::array<bool, 9> m_visible{};
    std::array<int, 9> m_leftTwips{};
    QColor m_backColor;
};
