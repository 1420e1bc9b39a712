#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The first-run choice of the installation's language (one per country).
class frmElejirPais : public QDialog {
    Q_OBJECT
public:
    explicit frmElejirPais(QWidget *parent = nullptr);

    void CargarPaises();
    void cmdAceptar_Click();

    QLabel *Label1;
    QGroupBox *Frame1;
    QComboBox *cboPais;
    QPushButton *cmdAceptar;
};
