#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The export options of the report window: automatic saving into a folder, without a dialog.
class frmCR10_Opciones : public QDialog {
    Q_OBJECT
public:
    explicit frmCR10_Opciones(QWidget *parent = nullptr);

    QCheckBox *chkAutoguardado;
    QGroupBox *frCarpeta;
    QLineEdit *txtCarpeta;
    QPushButton *cmdCambiarRuta;
    std::array<QPushButton *, 3> cmdBoton{};  // 1 "&Aceptar", 2 "&Cancelar"

    void chkAutoguardado_Click();
    void cmdCambiarRuta_Click();
    void cmdBoton_Click(int indice);
};
