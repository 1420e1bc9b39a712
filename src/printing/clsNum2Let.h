#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>

// An amount in Spanish words, as vouchers print it: "Mil doscientos pesos con 50/100". The amount is
// rounded to cents first (halves to even), so the cents never read 100/100.
class clsNum2Let {
public:
    // Only a numeric value is stored; any other leaves the amount as it was.
    void setNumero(const QVariant &valor);
    platform::Currency Numero() const { return m_numero; }
    void setMoneda(const QString &moneda) { m_moneda = moneda; }
    const QString &Moneda() const { return m_moneda; }

    // The words, the currency word in lower case and the cents over 100. The stored amount becomes
    // its absolute value.
    QString ALetra();

private:
    platform::Currency m_numero;
    QString m_moneda;
};
