#pragma once

#include "selectors/BusquedaPorCodigo.h"

// The brand (table Marcas) chosen by its code.
class Marcas : public BusquedaPorCodigo {
    Q_OBJECT
public:
    explicit Marcas(QWidget *parent = nullptr);

    InputBox *ibxActividad;
    QToolButton *cmdFindActividad;
    QLabel *lblMarca;

    // Above 0 the chosen brand; -1 none chosen or the code names none; 0 left blank or failed.
    std::int32_t IdMarca() const { return m_id; }
    // The id of the last validation as decimal digits, "-1" when it found no brand.
    QString Tag2() const { return m_tag; }

    // Runs a lookup statement of the brand code (the box's own, or a caller's).
    void ibxActividad_OnValidated(QString &SQL);
    void InitControl() override;

    QString SentenciaLista() const override;

protected:
    void AlValidar(QString &sentencia) override;
};
