#include "generation/CamposCorrida.h"

#include "data/basFuncionesCompartidasValores.h"
#include "platform/db/Recordset.h"
#include "platform/runtime/Conversions.h"
#include "platform/runtime/NullValue.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace CamposCorrida {

namespace {

// The amount when the value's text would give it back unchanged: signed whole numbers, and doubles
// whose text is their fifteen significant digits written out plainly (at or above 1e10 the text
// keeps fewer decimals than the amount; below 1e-3 it is written with an exponent). Money columns
// come as doubles, so the run's amounts take this way.
std::optional<platform::Currency> SinTexto(const QVariant &valor) {
    switch (valor.typeId()) {
        // Read in place: QVariant's conversions go through the type registry.
        case QMetaType::Int:
            if (platform::isNullValue(valor)) return std::nullopt;
            return platform::Currency::fromInteger(*static_cast<const int *>(valor.constData()));
        case QMetaType::LongLong:
            if (platform::isNullValue(valor)) return std::nullopt;
            return platform::Currency::fromInteger(*static_cast<const qlonglong *>(valor.constData()));
        case QMetaType::Double: {
            if (platform::isNullValue(valor)) return std::nullopt;
            const double d = *static_cast<const double *>(valor.constData());
            const double magnitud = std::fabs(d);
            if (d != 0 && !(magnitud >= 1e-3 && magnitud < 1e10)) return std::nullopt;
            return platform::Currency::fromDouble(d);
        }
        default:
            if (valor.metaType() == QMetaType::fromType<platform::Currency>())
                return valor.value<platform::Currency>();
            return std::nullopt;
    }
}

}  // namespace

platform::Currency Monto(const QVariant &valor, const char *porDefecto) {
    if (const auto directo = SinTexto(valor)) return *directo;
    if (!valor.isValid() || valor.isNull()) {
        if (std::strcmp(porDefecto, "0") == 0) return {};
        if (std::strcmp(porDefecto, "1") == 0) return 1;
    }
    return platform::CCur(basFuncionesCompartidas::NullDefault(valor, QString::fromLatin1(porDefecto)));
}

platform::Currency Monto(platform::db::Recordset &fila, const QString &campo, const char *porDefecto) {
    return Monto(fila.value(campo), porDefecto);
}

}  // namespace CamposCorrida
