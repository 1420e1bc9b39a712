#pragma once

#include "selectors/BusquedaPorCodigo.h"

// The zone (table Zonas) chosen by its number.
class Zonas : public BusquedaPorCodigo {
    Q_OBJECT
public:
    explicit Zonas(QWidget *parent = nullptr);

    InputBox *ibxZona;
    QToolButton *cmdFindZona;
    QLabel *lblZona;

    void SetVisibleEnPantalla(bool value) { SetVisibleEnPantallaMarco(value); }
    // Above 0 the chosen zone; -1 none chosen or the number names none; 0 left blank or failed.
    std::int32_t IdZona() const { return m_id; }

    // Searches the zones of the current company and branch; a new control searches every branch.
    void InitControl() override;

    QString SentenciaLista() const override;
};
