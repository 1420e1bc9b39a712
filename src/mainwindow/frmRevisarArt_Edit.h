#pragma once

#include "platform/runtime/Currency.h"

#include <QDialog>
#include <array>

class InputBox;
class QPushButton;

// "Editar": one quantity of the review grid. The caller sets the box's caption and text after the
// load step, shows the dialog and reads Respuesta and Cantidad.
class frmRevisarArt_Edit : public QDialog {
    Q_OBJECT
public:
    explicit frmRevisarArt_Edit(QWidget *parent = nullptr);

    InputBox *ibxCantidad;
    std::array<QPushButton *, 2> cmdBotones;

    platform::Currency Cantidad() const { return m_cantidad; }
    const QString &Respuesta() const { return m_respuesta; }

    void Form_Load();
    // 0 "Aceptar" keeps the quantity typed (a text that is no number is refused with a message and
    // the dialog stays open); 1 "Cancelar" closes.
    void cmdBotones_Click(int indice);
    void reject() override;

private:
    platform::Currency m_cantidad;
    QString m_respuesta;
};
