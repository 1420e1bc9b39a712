#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

// "Parametros Generales": the duplicate mode's product, the category field and the two letter-X
// rules of this machine, written only on acceptance.
class frmParametrosGenerales : public QDialog {
    Q_OBJECT
public:
    explicit frmParametrosGenerales(QWidget *parent = nullptr);

    // The main window's entry: the dialog loaded and shown modally.
    static void Mostrar(QWidget *padre);

    QTabWidget *SSTab1;
    QLabel *lblCodProdUnSoloItem;
    QLineEdit *txtCodProdUnSoloItem;
    QLabel *lblComodin;
    QLineEdit *txtComodin;
    QGroupBox *fraComprobantesX;
    QCheckBox *chkgravamen;
    QCheckBox *chkAplicaIVA;
    std::array<QFrame *, 2> Shape1;
    std::array<QLabel *, 2> lblLeyenda;
    QPushButton *cmdAceptar;
    QPushButton *cmdCancelar;

    void Form_Load();
    void CargarParametros();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
};
