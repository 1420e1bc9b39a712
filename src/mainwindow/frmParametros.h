#pragma once

#include "mainwindow/ParametrosImpresoras.h"

#include <QDialog>
#include <array>

class Botones;
class InputBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;

// "Definir Impresoras": the printer and copies of each voucher letter and the CAE wait of this
// machine. The list is the dialog's working copy; the settings file changes only at "OK".
class frmParametros : public QDialog {
    Q_OBJECT
public:
    explicit frmParametros(QWidget *parent = nullptr);

    // The main window's entry: the dialog loaded and shown modally.
    static void Mostrar(QWidget *padre);

    QGroupBox *Frame1;
    InputBox *ibxLetra;
    QLabel *lblImpresora;
    QComboBox *cboImpresoras;
    InputBox *ibxCantidad;
    // 0 adds or updates the row of the typed letter, 1 removes the selected row.
    std::array<QToolButton *, 2> cmdAdd;
    QTreeWidget *lstImpresoras;
    QLabel *lblTiempo;
    QLineEdit *TxtTiempo;
    Botones *Botones1;

    void Form_Load();
    void lstImpresoras_Click();
    void cmdAdd_Click(int indice);
    // "OK" saves and closes, "EXIT" closes; other tags do nothing.
    void Botones1_OnClick(const QString &boton);

    const ParametrosImpresoras::Filas &Filas() const { return m_filas; }

private:
    void MostrarFilas();

    ParametrosImpresoras::Impresoras m_impresoras;
    ParametrosImpresoras::Filas m_filas;
};
