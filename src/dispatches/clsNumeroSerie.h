#pragma once

#include <cstdint>

// Serial numbers of products (table ProductosNroSerie): one row per state of a serial, with the
// voucher that brought it in and the one that took it out.
class clsNumeroSerie {
public:
    clsNumeroSerie() = default;

    // Undoes what a deleted or annulled voucher did to serial numbers: the rows it brought in go,
    // the serials it took out are back in stock. Both statements as one unit on ConexionPrincipal
    // (inside the caller's transaction when there is one); false, with nothing changed, when one
    // failed (its message shown).
    bool ReacomodarNroSeriePorFacturaBorrada(std::int32_t NroInterno);
};
