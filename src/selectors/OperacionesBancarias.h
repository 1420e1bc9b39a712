#pragma once

#include "selectors/ComboMaestro.h"

// The bank operations.
class OperacionesBancarias : public ComboMaestro {
    Q_OBJECT
public:
    explicit OperacionesBancarias(QWidget *parent = nullptr);

    QComboBox *cboOperacion;

    // The CodOperacion of the selection.
    std::int32_t IdOperacionBancaria() const { return Valor(); }
    QString Nombre() const { return Texto(); }
};
