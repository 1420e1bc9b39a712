#pragma once

#include <QString>
#include <cstdint>
#include <functional>

// The numbers several copies of the program draw from one counter of the family database (own
// cheques, withholding certificates): the highest stored plus one, read and written in one unit on
// ConexionPrincipal while the other copies wait for it. On a Jet file the unit's transaction holds
// the file's write lock from its start; a MySQL server gives a lock by the counter's name, held until
// the transaction that wrote the number ends, since no copy may read the highest number before that
// row is committed: the unit's own, or the caller's when a unit of the program began one
// (AlTerminarLaTransaccion). So no number is given twice, even where the table has no key on it, and
// no call fails because another copy took its number.
namespace NumeroCompartido {

// Runs `grabar` under the number `siguiente` reads (the highest plus one), both inside the unit,
// and answers that number. A row another program wrote meanwhile under the number, without the lock,
// makes a duplicate key: the number read again is taken then, for as long as a wait for another copy
// may last (LockWait::limitMs()). A duplicate that a fresh number does not cure (the number read
// again is no higher: another unique index refused the row), and any other failure, end it at once;
// the failure reaches the caller as platform::VbError, with nothing written.
std::int32_t Grabar(const QString &contador, const std::function<std::int32_t()> &siguiente,
                    const std::function<void(std::int32_t numero)> &grabar);

}  // namespace NumeroCompartido
