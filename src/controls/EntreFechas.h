#pragma once

#include <QColor>
#include <QDate>
#include <QWidget>
#include <array>
#include <functional>

class InputBox;
class QGroupBox;
class QRadioButton;
class frmCalendario;

namespace controls {
class PropertyBag;
}

// A date filter: every date up to one date ("Hasta Fecha :") or a period between two ("Período :"),
// checked by Validated and written as a Jet condition on a caller's column by GetSQL. F1 in a date
// field picks the date from the calendar.
class EntreFechas : public QWidget {
    Q_OBJECT
public:
    explicit EntreFechas(QWidget *parent = nullptr);

    static inline const QString MensajeValorIncorrecto = QStringLiteral("Valor incorrecto en el campo ");

    QWidget *picFechas;
    std::array<QRadioButton *, 2> optFechas;
    InputBox *ibxHastaFecha;
    QGroupBox *fraFechas;
    std::array<InputBox *, 2> ibxFecha;

    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &value);
    // True selects "Hasta Fecha :", false "Período :".
    void SetTodas(bool value);
    bool TodasLasFechas() const;
    // Written only where the field of the mode is enabled.
    void SetFechaDesde(const QDate &value);
    void SetFechaHasta(const QDate &value);
    // 01/01/1970 outside the period mode; a field without a date is a conversion error.
    QDate FechaDesde() const;
    // One day later with UsaFechaLarga.
    QDate FechaHasta() const;
    bool UsaFechaLarga() const { return m_usaFechaLarga; }
    void SetUsaFechaLarga(bool value) { m_usaFechaLarga = value; }

    void InitControl();
    bool Validated();
    QString GetSQL(QString Prefix, const QString &SqlField) const;

    // The mode switch, as a click on option button `indice` does.
    void ElegirModo(int indice);
    // F1 in a date field: the calendar, and its date into the field when one was picked.
    void ElegirFecha(InputBox *campo);
    // How the calendar is shown; tests replace it with the user's clicks.
    std::function<void(frmCalendario &)> MostrarCalendario;

    void ReadProperties(const controls::PropertyBag &bag);
    void WriteProperties(controls::PropertyBag &bag) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString TextoHasta(const InputBox *campo) const;

    QColor m_backColor;
    bool m_usaFechaLarga = false;
};
