#pragma once

#include <QString>

// Chained percentages: "10+5" is a discount of 10 % followed by 5 % on what remains.
namespace basFuncionesCompartidasADO {

// The one percentage equivalent to the chain, parts taken in the order written: for a discount
// 100 - 100·Π(1 - xᵢ/100), for a surcharge 100·Π(1 + xᵢ/100) - 100. Not rounded. 0 when a part is
// not a number (an empty part included) or the result overflows.
double PorcentajeEncadenado(QString texto, bool recargo);

// (100 - x) / 100.
double FactorDescuento(double porcentaje);

}  // namespace basFuncionesCompartidasADO
