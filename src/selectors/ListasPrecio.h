#pragma once

#include "selectors/BusquedaPorCodigo.h"

// The price list (table Listas_Precios) chosen by its number.
class ListasPrecio : public BusquedaPorCodigo {
    Q_OBJECT
public:
    explicit ListasPrecio(QWidget *parent = nullptr);

    InputBox *ibxLista;
    QToolButton *cmdFindActividad;
    QLabel *lblLista;

    // Above 0 the chosen list; -1 none chosen yet; 0 the number names no list, or left blank.
    std::int32_t IdLista() const { return m_id; }
    // The id of the last validation as decimal digits, "-1" when it found no list.
    QString Tag2() const { return m_tag; }

    // Runs a lookup statement of the list number (the box's own, or a caller's); a caller's
    // condition on "Codigo =" is taken as one on "Numero =" and handed back so rewritten.
    void ibxLista_OnValidated(QString &SQL);
    void InitControl() override;

    QString SentenciaLista() const override;

protected:
    void AlValidar(QString &sentencia) override;
};
