#pragma once

#include "controls/InputBoxReglas.h"
#include "platform/runtime/Currency.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace controls {
class PropertyBag;
}

// The typed input field: caption, one-line box (a masked box for dates), key filters by type,
// Enter/Down and Up to move between controls, F1 or double-click lookup of codes.
// Property setters carry the property's name with a capital "Set" so they never hide QWidget's.
class InputBox : public QWidget {
    Q_OBJECT
    // The caption is what translating a window changes of the field.
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    explicit InputBox(QWidget *parent = nullptr);

    QLabel *lblData;
    QLineEdit *txtData;
    QLineEdit *mskData;
    QToolButton *cmdFind;

    QString BrowseSQL() const { return m_browseSql; }
    void SetBrowseSQL(const QString &value) { m_browseSql = value; }
    QString ReturnField() const { return m_returnField; }
    void SetReturnField(const QString &value) { m_returnField = value; }
    QString SearchField() const { return m_searchField; }
    void SetSearchField(const QString &value) { m_searchField = value; }
    QString Caption() const;
    void SetCaption(const QString &value);
    QString Text() const;
    void SetText(const QString &value);
    // Digits and decimals as an amount (a text that is no number is a conversion error for the
    // caller); chained percentages as their one discount; 0 for the other types.
    platform::Currency Porcentaje() const;
    bool AutoTextLeft() const { return m_autoTextLeft; }
    void SetAutoTextLeft(bool value);
    int TextLeft() const;
    void SetTextLeft(int twips);
    int TextWidth() const;
    void SetTextWidth(int twips);
    int Tipo() const { return m_tipo; }
    void SetTipo(int value);
    int Alignment() const { return m_alignment; }
    void SetAlignment(int value);
    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &value);
    QFont Font() const;
    void SetFont(const QFont &value);
    bool Enabled() const;
    void SetEnabled(bool value);
    bool Locked() const { return m_locked; }
    void SetLocked(bool value);
    bool ViewLabel() const;
    void SetViewLabel(bool value);
    int MaxLenght() const { return m_maxLenght; }
    void SetMaxLenght(int value);
    bool ViewText() const;
    void SetViewText(bool value);
    QString PassChar() const;
    void SetPassChar(const QString &value);
    int Decimales() const { return m_tipo == TipoFecha ? 0 : m_decimales; }
    void SetDecimales(int value);
    bool ReturnFieldIsNumeric() const { return m_returnFieldIsNumeric; }
    void SetReturnFieldIsNumeric(bool value) { m_returnFieldIsNumeric = value; }

    void Vaciar();
    bool Validated() const;
    void SimulateKeyF1();
    void SelText();

    // The design-time settings kept with the host window, in their fixed order.
    void ReadProperties(const controls::PropertyBag &bag);
    void WriteProperties(controls::PropertyBag &bag) const;

    // The reactions of the input boxes, called by their Qt events and callable by code.
    void AlPresionarTecla(int &KeyCode, int &Shift);
    void AlSalir();

    QSize sizeHint() const override;

Q_SIGNALS:
    void KeyDown(int &KeyCode, int &Shift);
    void KeyPress(int &KeyAscii);
    void KeyUp(int &KeyCode, int &Shift);
    void OnBrowseStart();
    void OnBrowseEnd();
    void OnValidated(QString &SQL);
    // Leaving the field, after the validation of the same exit.
    void LostFocus();
    void OnDebug(long Number, const QString &Description);
    void KeyF1();
    void DobleClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool BusquedaConfigurada() const;
    QLineEdit *CajaActiva() const;
    void Buscar();
    void MoverFoco(QLineEdit *caja, bool haciaAtras);
    void Distribuir();
    void ColorearCajas();
    // Raises KeyPress for the character a key types; nullopt when it types none.
    std::optional<int> LevantarKeyPress(const QKeyEvent &evento);
    bool AlTeclearTexto(const QKeyEvent &evento);
    bool AlTeclearFecha(const QKeyEvent &evento);
    bool FiltrarEventoCaja(QLineEdit *caja, QEvent *event);

    int m_tipo = TipoTexto;
    int m_decimales = 0;
    int m_maxLenght = 0;
    int m_alignment = 0;
    double m_textLeft = 840;  // twips
    bool m_autoTextLeft = false;
    bool m_returnFieldIsNumeric = false;
    bool m_locked = false;
    bool m_buscando = false;
    QString m_browseSql, m_returnField, m_searchField, m_passChar;
    QColor m_backColor;
};
