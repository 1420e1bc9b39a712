#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace platform::db {
class Connection;
}

// The keys of the ledgers. On the Jet file the highest key plus one, read on the connection that
// writes the row, under the file's write lock that the writer's transaction holds. A MySQL server
// assigns them itself: read inside the transactions of several copies, the highest key would clash
// and each copy would wait for the other's commit to learn it.
namespace ClaveNueva {

// True when the server assigns the key: the insert leaves it out and reads it back.
bool LaAsignaElServidor(platform::db::Connection &db);
// The key the server gave the last row inserted on db.
std::int32_t AsignadaPorElServidor(platform::db::Connection &db);

// Attempts of one insert before its writer gives up (or asks): the first key and fresh ones after
// each duplicate, which another copy of the program took meanwhile.
constexpr int IntentosPorClaveDuplicada = 6;

// The key to try: the highest plus one, and above the key that failed before (0 for none). Inside
// a long transaction MySQL keeps answering the highest key as its snapshot saw it; stepping past
// the failed key still moves on.
std::int32_t Proponer(const QString &tabla, const QString &campo, platform::db::Connection &db,
                      std::int32_t anterior);

// True for the failure in the error state when a fresh key can cure it.
bool FueClaveDuplicada();

// A short random pause that grows with the attempt, so copies that collided do not meet again.
void EsperarTrasDuplicado(int intento);

// Inserts one row keyed by campo on db: `insertar` runs the insert under the key it is given, or
// leaves the key out when it is given 0 (the server assigns it). A duplicate key is tried again
// under a fresh one, at most IntentosPorClaveDuplicada times; any other failure ends it at once.
// Answers the new row's key; the last failure reaches the caller as platform::VbError.
std::int32_t Insertar(const QString &tabla, const QString &campo, platform::db::Connection &db,
                      const std::function<void(std::int32_t clave)> &insertar);
// The same for a table whose key no server assigns (the family's registers number their rows
// themselves), on ConexionPrincipal: every key is the highest plus one as ProximoId reads it (1 for
// an empty table), and above the key that failed before.
std::int32_t InsertarConClavePropia(const QString &tabla, const QString &campo,
                                    const std::function<void(std::int32_t clave)> &insertar);
// The same with the next key read by `siguiente`, on the connection `insertar` writes to.
std::int32_t InsertarConClavePropia(const std::function<std::int32_t()> &siguiente,
                                    const std::function<void(std::int32_t clave)> &insertar);

}  // namespace ClaveNueva
