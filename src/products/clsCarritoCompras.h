#pragma once

#include "platform/runtime/Currency.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <vector>

// The product cart: chosen product combinations in the order they were added, one entry per
// combination, reached by the key "<IdProducto>:<IdCombinacion>" or by position (from 1).
class clsCarritoCompras {
public:
    // Fills an empty CodProductoComb with CodProducto + "-" + the combination (in the caller's
    // variable too); a combination already in the cart keeps its entry as it was.
    void Add(std::int32_t IdProducto, std::int32_t IdCombinacion, const QString &CodProducto,
             QString &CodProductoComb, const QString &Descripcion, platform::Currency PRECIO);
    // A key (text) or a position (number); one that is not in the cart raises error 5 and changes
    // nothing.
    void Remove(const QVariant &KeyIndex);
    std::int32_t Count() const;
    // The entry's values; false (out arguments untouched) when there is no such entry.
    bool Item(const QVariant &KeyIndex, std::int32_t &IdProducto, std::int32_t &IdCombinacion,
              QString &CodProducto, QString &CodProductoComb, QString &Descripcion,
              platform::Currency &PRECIO) const;

private:
    struct Entrada {
        QString clave;
        std::int32_t IdProducto;
        std::int32_t IdCombinacion;
        QString CodProducto;
        QString CodProductoComb;
        QString Descripcion;
        platform::Currency PRECIO;
    };
    // The index of the entry, or -1.
    long posicion(const QVariant &KeyIndex) const;

    std::vector<Entrada> m_entradas;
};

// The program-wide cart that start-up creates among the shared objects; none before.
clsCarritoCompras *&oCarritoCompras();
