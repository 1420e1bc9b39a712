/*
 * Splits a quantity between two destination rows and tells what is left for a difference voucher.
 * Parte and Diferencia share the same whole half, so the shares and the remainder add up to the
 * quantity again.
 */
#include "generation/ReglaDiferencia.h"

#include "platform/runtime/Conversions.h"

namespace ReglaDiferencia {

using platform::Currency;

bool ConDiferencia(const QString &categoria, const QString &agruparLenCod, bool usarComodin) {
    return categoria.trimmed().toUpper() == QLatin1String("M") &&
           (platform::Val(agruparLenCod) > 0 || usarComodin);
}

namespace {

// W, truncated from the exact half: Q / 2 rounded to four decimals first would make 1,9999 give 1.
Currency MitadEntera(Currency cantidad) {
    // Integer division on the raw value drops the fraction: 5 is 50000 raw, 50000 / 20000 is 2, so
    // W is 2. It truncates toward zero, so -3 gives -1.
    return Currency::fromRaw(cantidad.raw() / (2 * Currency::Scale) * Currency::Scale);
}

}  // namespace

Currency Parte(const QString &regla, Currency cantidad, bool conDiferencia) {
    // For a quantity of 5, "<" takes 2 and ">" takes 3. "=" takes 2,5 on each row, or 2 on each
    // with a difference voucher, and Diferencia then gives 1.
    const Currency mitadEntera = MitadEntera(cantidad);
    if (regla == QLatin1String("<")) return mitadEntera;
    if (regla == QLatin1String(">")) return cantidad - mitadEntera;
    if (regla == QLatin1String("=")) return conDiferencia ? mitadEntera : cantidad / 2;
    return Currency();
}

Currency Diferencia(Currency cantidad) {
    return cantidad - MitadEntera(cantidad) * 2;
}

int Resto(Currency cantidad) {
    // Rounding first makes this differ from Diferencia on fractions: 2,5 rounds to 2 and gives 0
    // here, while Diferencia gives 0,5. A quantity of 2,7 rounds to 3 and gives 1.
    const long long entero = platform::Round(cantidad, 0).raw() / Currency::Scale;
    return static_cast<int>(entero % 2);
}

}  // namespace ReglaDiferencia
