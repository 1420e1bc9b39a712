#pragma once

#include "platform/dialogs/DialogService.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace platform {

// The program's print dialog: the printers it is given (it never asks the print server itself), or
// a PDF file; the copies; all the pages or a range of them. It starts on the printer it is told to
// offer, when listed, else on none, with "Imprimir" off until the user chooses.
class DialogoImprimir : public QDialog {
public:
    explicit DialogoImprimir(const PrintRequest &pedido, QWidget *parent = nullptr);

    // The last entry of the printer list.
    static inline const QString kArchivoPdf = QStringLiteral("Imprimir a archivo (PDF)");

    PrintChoice eleccion() const;

    QComboBox *impresora;
    QLineEdit *archivo;
    QSpinBox *copias;
    QRadioButton *todas, *rango;
    QSpinBox *desde, *hasta;
    QPushButton *imprimir;

private:
    void elegirImpresora();
};

}  // namespace platform
