#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

// The withholding question: a legend under "Se ha calculado una Retencion de " and up to four
// buttons; Respuesta is the index of the button pressed, 2 ("Cancelar") when closed otherwise.
// The caller sets the legend and the captions of buttons 0, 1 and 3; a button left without a
// caption is not shown.
class frmConfirmaNoConfirma : public QDialog {
    Q_OBJECT
public:
    explicit frmConfirmaNoConfirma(QWidget *parent = nullptr);

    static constexpr std::int16_t IndiceCancelar = 2;

    QLabel *Label1;
    QLabel *Lblleyenda;
    std::array<QPushButton *, 4> cmdBotones;

    std::int16_t Respuesta() const { return m_respuesta; }
    void Presionar(int indice);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::int16_t m_respuesta = IndiceCancelar;
};
