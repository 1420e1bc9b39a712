#pragma once

#include "platform/runtime/Currency.h"

#include <QDate>
#include <QString>
#include <cstdint>

// One line of a journal entry: an account with its debit or credit. A new line is dated today.
class clsAsientosItems {
public:
    clsAsientosItems();

    std::int32_t Asiento = 0;
    QString CuenDesc;
    QString Cuenta;
    platform::Currency Debe;
    platform::Currency Haber;
    QDate Fecha;
};
