/*
 * Keeps the chosen product combinations in a vector in the order they were added. Add builds a
 * text key from the two ids and appends an entry, while Remove and Item take either that key or a
 * position. All three find entries through posicion, which turns both forms into a vector index or
 * -1.
 */
#include "products/clsCarritoCompras.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/RuntimeErrors.h"

namespace {

QString clave(std::int32_t IdProducto, std::int32_t IdCombinacion) {
    return QString::number(IdProducto) + QLatin1Char(':') + QString::number(IdCombinacion);
}

}  // namespace

void clsCarritoCompras::Add(std::int32_t IdProducto, std::int32_t IdCombinacion, const QString &CodProducto,
                            QString &CodProductoComb, const QString &Descripcion, platform::Currency PRECIO) {
    // Runs before the duplicate check, so the caller's variable is filled even when no entry is
    // added: "AB" with combination 7 gives "AB-7".
    if (!CodProducto.isEmpty() && CodProductoComb.isEmpty())
        CodProductoComb = CodProducto + QLatin1Char('-') + QString::number(IdCombinacion);
    const QString k = clave(IdProducto, IdCombinacion);
    if (posicion(k) >= 0) return;
    m_entradas.push_back({k, IdProducto, IdCombinacion, CodProducto, CodProductoComb, Descripcion, PRECIO});
}

void clsCarritoCompras::Remove(const QVariant &KeyIndex) {
    const long i = posicion(KeyIndex);
    // The check must come before the erase, because an index of -1 would form an iterator before
    // the start of the vector.
    if (i < 0) throw platform::RuntimeErrors::error(platform::RuntimeErrors::InvalidCall);
    m_entradas.erase(m_entradas.begin() + i);
}

std::int32_t clsCarritoCompras::Count() const {
    return std::int32_t(m_entradas.size());
}

bool clsCarritoCompras::Item(const QVariant &KeyIndex, std::int32_t &IdProducto, std::int32_t &IdCombinacion,
                             QString &CodProducto, QString &CodProductoComb, QString &Descripcion,
                             platform::Currency &PRECIO) const {
    const long i = posicion(KeyIndex);
    if (i < 0) return false;
    const Entrada &e = m_entradas[std::size_t(i)];
    IdProducto = e.IdProducto;
    IdCombinacion = e.IdCombinacion;
    CodProducto = e.CodProducto;
    CodProductoComb = e.CodProductoComb;
    Descripcion = e.Descripcion;
    PRECIO = e.PRECIO;
    return true;
}

long clsCarritoCompras::posicion(const QVariant &KeyIndex) const {
    // The type of the variant decides the meaning: the text "2" is compared with the keys and
    // never taken as a position.
    if (KeyIndex.typeId() == QMetaType::QString) {
        const QString k = KeyIndex.toString();
        for (std::size_t i = 0; i < m_entradas.size(); ++i)
            if (m_entradas[i].clave == k) return long(i);
        return -1;
    }
    // A position: any number, rounded as a collection index is.
    bool ok = false;
    const double n = KeyIndex.toDouble(&ok);
    if (!ok) return -1;
    const long posicion = long(platform::Round(n));
    // Positions count from 1 and the vector from 0: with three entries, 3 gives index 2, while 0
    // and 4 give -1.
    return posicion >= 1 && posicion <= long(m_entradas.size()) ? posicion - 1 : -1;
}

// Returns the pointer by reference, so assigning to the result sets the cart for later callers;
// nothing here deletes it.
clsCarritoCompras *&oCarritoCompras() {
    static clsCarritoCompras *carrito = nullptr;
    return carrito;
}
