#pragma once

#include <QString>
#include <cstdint>

namespace platform::db {
class Connection;
}

// What the inserts under a new key share, whether the key is a row's id or a voucher's number:
// the proposal read from the key's index and the pause before another attempt. Several copies of
// the program propose at once; the shorter the read, the fewer of them meet on one key.
namespace data {

// The highest value of the column plus one (1 when it has none), read from the column's index:
// one entry, however large the table. The condition, when given, must be equalities on the
// columns that lead the index.
std::int32_t ClaveSiguiente(const QString &tabla, const QString &campo, platform::db::Connection &conexion,
                            const QString &condicion = QString());

// True when the failure in the error state may pass on another attempt: the key was taken by
// another copy meanwhile, or another copy held the lock it needed.
bool FalloPorOtraCopia();

// A random pause whose ceiling doubles with each attempt, so copies that met do not meet again in
// step; the ceiling stops at a quarter of a second.
void PausaAntesDeReintentar(int intento);

}  // namespace data
