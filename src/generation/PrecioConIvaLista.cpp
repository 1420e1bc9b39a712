/*
 * Takes the VAT flag from the run's own reading of the price list and keeps a failed read in
 * ErrorState instead of passing it on.
 */
#include "generation/PrecioConIvaLista.h"

#include "generation/LecturasCorrida.h"
#include "platform/runtime/ErrorState.h"

namespace PrecioConIvaLista {

void DosFilas(LecturasCorrida &lecturas, platform::db::Connection &principal, const QVariant &idLista,
              bool analisis, bool &precioConIva) {
    try {
        if (const auto conIva = lecturas.ListaConIva(principal, idLista)) precioConIva = *conIva;
    } catch (const platform::VbError &error) {
        platform::ErrorState::set(error);
    }
    // Comes after the catch, so the analysis overrides the list's answer and a failed read alike.
    if (analisis) precioConIva = true;
}

}  // namespace PrecioConIvaLista
