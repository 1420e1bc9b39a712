#pragma once

#include <QDialog>
#include <array>

class Actividad;
class Provincias;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QToolButton;

// The "Busqueda Avanzada" of the customer selection: province, activity, active state and
// country, handed back as extra conditions by GetSQL. The window is hidden, not closed, between
// uses, so the choices carry over; the country list is filled again at every showing.
class frmClientesBusquedaAvanzada : public QDialog {
    Q_OBJECT
public:
    explicit frmClientesBusquedaAvanzada(QWidget *parent = nullptr);

    Provincias *Provincias1;
    Actividad *Actividad1;
    QGroupBox *Frame1;
    std::array<QRadioButton *, 3> optActivo;
    QGroupBox *Frame2;
    QLabel *Label1;
    QComboBox *cboPais;
    QToolButton *cmdAceptar;
    QToolButton *cmdSalir;

    // The extra conditions, each beginning with " AND ", every column behind `Prefijo` (a blank
    // prefix is "Clientes."); empty when nothing is chosen.
    QString GetSQL(QString &Prefijo) const;

    void LlenarPaises();

protected:
    void showEvent(QShowEvent *event) override;
};
