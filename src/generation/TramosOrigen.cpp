/*
 * Cuts a set of origin keys into consecutive ranges, written as SQL conditions to append to a
 * query. It works on its own sorted copy, so the caller's order is kept.
 */
#include "generation/TramosOrigen.h"

#include "generation/SqlCorrida.h"

#include <algorithm>

namespace TramosOrigen {

QStringList Condiciones(std::vector<std::int32_t> origenes, const QString &columna, std::size_t porTramo) {
    std::sort(origenes.begin(), origenes.end());
    // unique drops only neighbouring repeats, so the sort must come first.
    origenes.erase(std::unique(origenes.begin(), origenes.end()), origenes.end());
    if (porTramo == 0 || origenes.size() <= porTramo) return {QString()};
    // The key each range after the first starts at.
    std::vector<std::int32_t> inicios;
    // Keys 10, 20, 30, 40, 50 by twos give starts 30 and 50, hence below 30, 30 to below 50, and
    // 50 upwards.
    for (std::size_t i = porTramo; i < origenes.size(); i += porTramo) inicios.push_back(origenes[i]);
    const QString mayorOIgual = QStringLiteral(" AND ") + columna + QStringLiteral(" >= ");
    const QString menor = QStringLiteral(" AND ") + columna + QStringLiteral(" < ");
    QStringList condiciones{menor + SqlCorrida::Numero(inicios.front())};
    for (std::size_t i = 0; i + 1 < inicios.size(); ++i)
        condiciones << mayorOIgual + SqlCorrida::Numero(inicios[i]) + menor +
                           SqlCorrida::Numero(inicios[i + 1]);
    condiciones << mayorOIgual + SqlCorrida::Numero(inicios.back());
    return condiciones;
}

}  // namespace TramosOrigen
