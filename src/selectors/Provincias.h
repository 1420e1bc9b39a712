#pragma once

#include "selectors/ComboMaestro.h"

// The provinces of the installation's country (Vorn.ini "ididioma", 1 when not set). Enter moves
// on to the next control.
class Provincias : public ComboMaestro {
    Q_OBJECT
public:
    explicit Provincias(QWidget *parent = nullptr);

    QComboBox *cboProvincias;

    // The Codigo of the selection.
    std::int32_t IdProvincia() const { return Valor(); }
    QString Nombre() const { return Texto(); }
};
