#pragma once

#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

// A batch's origin lines read a slice of origins at a time: each statement sorts and hands over the
// lines of a few hundred origins, whatever the run's size, and an origin's lines never part.
namespace TramosOrigen {

inline constexpr std::size_t OrigenesPorTramo = 500;

// Conditions on the key column `columna`, each starting with " AND ", that split the keys into
// ranges of `porTramo` distinct keys in ascending order. The first range is open below and the last
// open above, so every value of the column falls in exactly one, and reading them in turn gives
// the rows of the whole in key order. One empty condition when the keys fit in one range.
QStringList Condiciones(std::vector<std::int32_t> origenes, const QString &columna,
                        std::size_t porTramo = OrigenesPorTramo);

}  // namespace TramosOrigen
