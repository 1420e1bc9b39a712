#pragma once

// The global lock of the family database: the row of xNumeradores whose LockedText is "BLOQUEO".
// Bloquear changes it inside a transaction on ConexionPrincipal, which keeps it locked for every
// other copy until Desbloquear commits: whatever runs in between runs alone.
class clsBloquear {
public:
    // Takes the lock, creating the row when missing. A lock conflict is tried again, a bounded
    // number of times, yielding in between; false after them or on any other error.
    bool Bloquear();
    // Releases the lock. Errors reach the caller.
    bool Desbloquear();

    static constexpr int Intentos = 5;
};
