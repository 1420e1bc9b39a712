#pragma once

#include "products/clsListasAactualizar.h"

#include <QString>
#include <cstdint>
#include <vector>

// The value of one price list: its id, number and name, and the rules of the lists that follow it.
class clsListaPrecios {
public:
    void Nombre(const QString &valor) { m_nombre = valor; }
    const QString &Nombre() const { return m_nombre; }
    void Numero(const QString &valor) { m_numero = valor; }
    const QString &Numero() const { return m_numero; }
    void Id(std::int32_t valor) { m_id = valor; }
    std::int32_t Id() const { return m_id; }
    // Read afresh on each call; an empty collection for a list without rules.
    std::vector<clsActualizarLista> ListasEnlazadas() const { return m_listas.GetListasEnlazadas(m_id); }

private:
    std::int32_t m_id = 0;
    QString m_numero;
    QString m_nombre;
    clsListasAactualizar m_listas;
};
