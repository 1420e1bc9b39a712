#pragma once

#include <cstdint>

// Receipts (Tipo 8) and payment orders (Tipo 9): a header row in CobrosPagos with its imputations,
// means, current-account and cash-book rows and the registers of cheques, card slips, deposits,
// tickets and other means. Keeps nothing between calls.
class clsCobroPago {
public:
    clsCobroPago() = default;

    // Deletes a receipt or payment with everything that hangs from it; its cheques stay in the
    // register, unlinked, and cheques it endorsed go back to the portfolio. The notice about
    // cheques (Aviso) and the question about bank deposits (Preguntar) come before any change; the
    // changes are one unit on ConexionPrincipal, inside the caller's transaction when there is one.
    // True when the header row was deleted; false, with nothing changed, when a step failed.
    bool Eliminar(std::int32_t lIdCobroPago, bool Preguntar, bool Aviso);
};
