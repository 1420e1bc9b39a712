#include "generation/ReglaDiferencia.h"

#include "platform/runtime/Conversions.h"

namespace ReglaDiferencia {

using platform::Currency;

bool ConDiferencia(const QString &categoria, const QString &agruparLenCod, bool usarComodin) {
    return categoria.trimmed().toUpper() == QLatin1String("M") &&
           (platform::Val(agruparLenCod) > 0 || usarComodin);
}

Currency Parte(const QString &regla, Currency cantidad, bool conDiferencia) {
    const Currency mitadEntera = platform::Fix(cantidad / 2);
    if (regla == QLatin1String("<")) return mitadEntera;
    if (regla == QLatin1String(">")) return cantidad - mitadEntera;
    if (regla == QLatin1String("=")) return conDiferencia ? mitadEntera : cantidad / 2;
    return Currency();
}

int Resto(Currency cantidad) {
    const long long entero = platform::Round(cantidad, 0).raw() / Currency::Scale;
    return static_cast<int>(entero % 2);
}

}  // namespace ReglaDiferencia
