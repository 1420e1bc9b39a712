#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <cstdint>

// One linked-list rule: list IdLista2 follows list IdLista plus an amount ("M") or a percentage
// ("P") given in Valor.
class clsActualizarLista {
public:
    void IdLista(std::int32_t valor) { m_idLista = valor; }
    std::int32_t IdLista() const { return m_idLista; }
    void IdLista2(std::int32_t valor) { m_idLista2 = valor; }
    std::int32_t IdLista2() const { return m_idLista2; }
    void Valor(platform::Currency valor) { m_valor = valor; }
    platform::Currency Valor() const { return m_valor; }
    void MoP(const QString &valor) { m_mop = valor; }
    const QString &MoP() const { return m_mop; }

private:
    std::int32_t m_idLista = 0;
    std::int32_t m_idLista2 = 0;
    platform::Currency m_valor;
    QString m_mop;
};
