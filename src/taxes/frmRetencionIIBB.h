#pragma once

#include "taxes/MontoRetencionIIBB.h"

#include <QDialog>

class InputBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The small window that turns a withholding code and a voucher amount into the amount of tax.
// The caller fills Datos, then calls Cargar (or shows the window, which loads it); the answer
// comes back in element 1 of ParametrosBusqueda and the window closes itself.
class frmRetencionIIBB : public QDialog {
    Q_OBJECT
public:
    explicit frmRetencionIIBB(QWidget *parent = nullptr);

    MontoRetencionIIBB Datos;

    void Cargar();
    // Works the amount out again for the code in the box (when it loses the focus, after a look-up).
    void ActualizarMonto();
    void cmdFind_Click();
    void cmdBotones_Click(int Index);

    QGroupBox *Frame1;
    QLabel *Label1[3];
    QLineEdit *medFecha;
    QLineEdit *txtCodRet;
    QToolButton *cmdFind;
    QLabel *lblNomRet;
    InputBox *txtMonto;
    QPushButton *cmdBotones[2];

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_cargado = false;
};
