/*
 * Decides how a name enters SQL: "Precio_1" stays bare, "Precio Venta" becomes "[Precio Venta]".
 */
#include "selectors/NombresSql.h"

namespace selectors {

namespace {

bool NombreLlano(const QString &nombre) {
    if (nombre.isEmpty() || nombre.front().isDigit()) return false;
    for (QChar c : nombre)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_')) return false;
    return true;
}

}  // namespace

std::optional<QString> NombreSql(const QString &nombre) {
    // A "]" inside the name would close the bracket early, so such a name is refused.
    if (nombre.isEmpty() || nombre.contains(QLatin1Char(']'))) return std::nullopt;
    if (NombreLlano(nombre)) return nombre;
    return QLatin1Char('[') + nombre + QLatin1Char(']');
}

}  // namespace selectors
