#include "common/basFuncionesCompartidasADOPorcentajes.h"

#include "platform/runtime/Conversions.h"
#include "platform/runtime/ErrorState.h"

#include <cmath>

namespace basFuncionesCompartidasADO {

namespace {

double factor(double porcentaje, bool recargo) {
    const double f = FactorDescuento(porcentaje);
    return recargo ? 2 - f : f;
}

// Parts are read as money (four decimals), except the last part of a discount, read at full
// precision.
double leerParte(const QString &parte, bool exacta) {
    return exacta ? platform::CDbl(parte) : platform::CCur(parte).toDouble();
}

}  // namespace

double FactorDescuento(double porcentaje) {
    return (100 - porcentaje) / 100;
}

double PorcentajeEncadenado(QString texto, bool recargo) {
    try {
        texto = texto.trimmed();
        // No discount at all, the common case: its reading fails, which costs an exception.
        if (texto.isEmpty()) return 0;
        const QStringList partes = texto.split('+');
        double producto = 1;
        for (qsizetype i = 0; i < partes.size(); ++i) {
            const bool ultima = i + 1 == partes.size();
            producto *= factor(leerParte(partes[i], ultima && !recargo), recargo);
        }
        const double r = producto * 100;
        const double resultado = recargo ? r - 100 : 100 - r;
        return std::isfinite(resultado) ? resultado : 0;
    } catch (const platform::VbError &) {
        return 0;
    }
}

}  // namespace basFuncionesCompartidasADO
