/*
 * Turns an origin price into a destination price through a chain of tests on the letter and the
 * VAT flag, where the first match decides, so their order matters. The one-row version can still
 * put P back afterwards; the two-row version returns at once. Each conversion starts from the
 * original P, never from a converted price.
 */
#include "generation/PrecioPorLetra.h"

#include "common/fnGeneralesImportes.h"

namespace PrecioPorLetra {

namespace {

// QString::contains finds an empty string in any text, so an empty letter has to be refused first.
bool Entre(const QString &letra, const QString &letras) {
    return !letra.isEmpty() && letras.contains(letra);
}

}  // namespace

bool SinIvaEnPrecio(const QString &letra) {
    return Entre(letra, QStringLiteral("AME"));
}

bool ConIvaEnPrecio(const QString &letra) {
    return Entre(letra, QStringLiteral("BCT"));
}

platform::Currency Precio(const UnaFila &c) {
    using fnGenerales::ImporteConIVA;
    using fnGenerales::ImporteSinIVA;
    const QString &L = c.letra;
    platform::Currency precio;
    if (SinIvaEnPrecio(L) && c.precioConIva) {
        precio = ImporteSinIVA(c.precio, c.alicuota);
    } else if (ConIvaEnPrecio(L) && !c.precioConIva) {
        precio = ImporteConIVA(c.precio, c.alicuota);
    } else if (c.analisis) {
        // A letter priced with VAT gets here only when P includes it, as the branch above took the
        // other case, so P stays. An X whose P includes VAT has it taken out.
        precio = !ConIvaEnPrecio(L) && c.precioConIva ? ImporteSinIVA(c.precio, c.alicuota) : c.precio;
    } else {
        precio = c.precioConIva ? ImporteSinIVA(c.precio, c.alicuota) : c.precio;
        // Replaces the price worked out just above, whether or not P includes VAT.
        if (c.origenRemito && (L == QLatin1String("X") || L == QLatin1String("B"))) precio = c.precio;
    }
    // An origin whose prices already include VAT keeps them on a voucher that shows VAT included.
    if (c.presupuestoConIva && ConIvaEnPrecio(L)) precio = c.precio;
    return precio;
}

platform::Currency Precio(const DosFilas &c) {
    using fnGenerales::ImporteConIVA;
    using fnGenerales::ImporteSinIVA;
    const QString &L = c.letra;
    if (SinIvaEnPrecio(L) && c.precioConIva) return ImporteSinIVA(c.precio, c.alicuota);
    if (ConIvaEnPrecio(L) && !c.precioConIva) return ImporteConIVA(c.precio, c.alicuota);
    // With the setting on, an X line ends up with VAT in either case; with it off, X falls through
    // to the last line.
    if (c.facturaXConIva && L == QLatin1String("X"))
        return c.precioConIva ? c.precio : ImporteConIVA(c.precio, c.alicuota);
    return c.precioConIva ? ImporteSinIVA(c.precio, c.alicuota) : c.precio;
}

}  // namespace PrecioPorLetra
