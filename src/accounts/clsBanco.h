#pragma once

#include <cstdint>

// The bank book (table MovimientosBanco). The shared instance lives in the session for the whole
// run; it runs no creation code and keeps nothing between calls.
class clsBanco {
public:
    clsBanco() = default;

    // Deletes one bank movement and, for a code above 0, that cash-book row with it, as one unit.
    // Answers the real outcome: false, with nothing deleted, when a statement failed (its message
    // shown).
    bool EliminarMovimiento(std::int32_t iMovBanco, std::int32_t iCodCaja);
};
