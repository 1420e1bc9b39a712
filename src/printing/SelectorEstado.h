#pragma once

#include <QComboBox>
#include <cstdint>

// The voucher-state choosers of the printer window: "{Seleccionar}" (no state, id 0) and the
// states of EstadoDeComprobantes by their id.
class SelectorEstado : public QComboBox {
    Q_OBJECT
public:
    explicit SelectorEstado(QWidget *parent = nullptr);

    // Fills the list from the database; a failure leaves "{Seleccionar}" alone and is recorded.
    void Cargar();
    // The chosen state's id; 0 for none.
    std::int32_t idEstado() const;
    // Chooses the state of that id; an id no item carries chooses none.
    void setIdEstado(std::int32_t id);
};
