/*
 * Gives the chosen seller's id and name through ComboMaestro's generic value and text.
 */
#pragma once

#include "selectors/ComboMaestro.h"

// The sellers of every company.
class Vendedores : public ComboMaestro {
    Q_OBJECT
public:
    explicit Vendedores(QWidget *parent = nullptr);

    QComboBox *cboVendedor;

    std::int32_t IdVendedor() const { return Valor(); }
    QString Nombre() const { return Texto(); }
};
