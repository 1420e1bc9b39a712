#pragma once

#include "selectors/ComboMaestro.h"

// The active users, the current one preselected. A group with the permission "No Permitir
// Modificar Filtro de Usuarios" cannot change the choice.
class Usuarios : public ComboMaestro {
    Q_OBJECT
public:
    explicit Usuarios(QWidget *parent = nullptr);

    QComboBox *cboUsuarios;

    std::int32_t IdUsuario() const { return Valor(); }
    QString Nombre() const { return Texto(); }
};
