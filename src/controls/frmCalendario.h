#pragma once

#include <QDate>
#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The modal month calendar: a month list, a year box with "<" and ">", six weeks of days from
// Sunday, and a marker on the selected day. A click selects a day; a double click on the marker
// accepts it and closes.
class frmCalendario : public QDialog {
    Q_OBJECT
public:
    explicit frmCalendario(QWidget *parent = nullptr);

    static constexpr int Celdas = 42;
    static constexpr int AnioMinimo = 1900, AnioMaximo = 9998;

    QComboBox *cboMonth;
    QLineEdit *txtYear;
    std::array<QPushButton *, 2> cmdMoves;
    std::array<QLabel *, 7> lblDaysHeader;
    std::array<QLabel *, Celdas> lblDays;
    QFrame *picSelectedDay;
    QLabel *lblSelectedDay;

    // Takes the date into the selection without redrawing.
    void SetSelectedDate(const QDate &DateToSelect);
    QDate SelectedDate() const;
    bool SeleccionoAlgo() const { return m_seleccionoAlgo; }

    // The user's actions, called by the Qt events and callable by code.
    void ElegirMes();
    void SalirDelAnio();
    void MoverAnio(int indice);  // 0 "<", 1 ">"
    void ClickDia(int celda);
    void DobleClickMarcador();

    // The number a day cell shows; 0 for an empty cell.
    int NumeroEnCelda(int celda) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Cargar();
    void Redibujar();
    void UbicarMarcador();
    void PrimerDiaYRedibujar();
    int Anio() const;

    std::int16_t m_dia = 1, m_mes = 1, m_anio = 1900;
    bool m_seleccionoAlgo = false;
};
